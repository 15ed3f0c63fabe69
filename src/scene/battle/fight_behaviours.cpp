/*
 * Drives three battle behaviours from the frame loop: a fade of material colours, a unit's walk
 * and a line between two objects. The fade runs as a routine across frames, while the other two do
 * nothing until StartMove or Init has stored their input and set a flag.
 */
#include "scene/battle/fight_behaviours.h"

#include "platform/engine/clock.h"

namespace quorlen {

void FightSceneController::Created() {
  for (const Ref<Renderer>& renderer : _renderers) {
    if (!renderer) continue;
    for (const Ref<Material>& material : renderer->OwnMaterials())
      _surfaces.push_back({material, material->MainColor()});
  }
}

Routine FightSceneController::Fade(float target) {
  constexpr double kSeconds = 1;
  constexpr float kRate = 3;
  for (const double end = Time::Now() + kSeconds; !Time::HasReached(Time::Now(), end);) {
    _luminance = Lerp(_luminance, target, Time::Delta() * kRate);
    // The colour is worked out from the stored base each time, so repeated fades do not compound.
    // Alpha is multiplied by 1 and keeps its value.
    for (const auto& [material, base] : _surfaces) {
      if (material) material->SetMainColor(base * Color{_luminance, _luminance, _luminance, 1});
    }
    co_await NextFrame();
  }
}

void FightSolMove::StartMove(Vector3 lookAtPos, Vector3 gridPos, Vector3 beforPos, float moveFps) {
  _lookAtPos = lookAtPos;
  _gridPos = gridPos;
  _beforPos = beforPos;
  _moveFps = moveFps;
  if (_anim) _anim->Play("walk");
  _move = true;
}

void FightSolMove::FixedUpdate() {
  if (!_move) return;
  Transform& unit = GetTransform();
  unit.LookAt(_lookAtPos);
  const Vector3 way = _gridPos - unit.LocalPosition();
  // A way of 2 units with a _moveFps of 10 gives a step of 0.2. Once no more than a step is left,
  // or if _moveFps is not positive, the unit is put exactly on _gridPos, and the division by
  // `left` is not reached.
  const float left = glm::length(way), step = glm::distance(_beforPos, _gridPos) / _moveFps;
  const bool goesOn = _moveFps > 0 && left > step;
  unit.SetLocalPosition(goesOn ? unit.LocalPosition() + way * (step / left) : _gridPos);
}

void FightLineRenderUpdate::Init(Ref<SceneObject> cur, Ref<SceneObject> tar) {
  go1 = std::move(cur);
  go2 = std::move(tar);
  isBegin = true;
}

void FightLineRenderUpdate::Update() {
  if (!isBegin) return;
  if (!_line) {
    _line = GetComponent<LineRenderer>();
  } else if (go1 && go2) {
    _line->SetPosition(0, go1->GetTransform().Position());
    _line->SetPosition(1, go2->GetTransform().Position());
  }
}

}  // namespace quorlen
