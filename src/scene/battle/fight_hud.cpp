/*
 * Runs three parts of the battle's screen display. FightUIFollow projects a world position through
 * the battle camera to the screen and from there into the main canvas. FightIconCutOut gives an
 * image a material of its own, and FightPassSkiSetActive switches its object off by a timer.
 */
#include "scene/battle/fight_hud.h"

#include "platform/engine/clock.h"
#include "platform/toolkit/image.h"
#include "ui/framework/ui_service.h"

namespace quorlen {
namespace {

bool IsSamePlace(Vector3 a, Vector3 b) { return glm::distance(a, b) < 1e-5f; }

}  // namespace

void FightUIFollow::Init(Ref<Camera> fightCam, Vector3 offest, SceneObject& target) {
  _fightCam = std::move(fightCam);
  _offest = offest;
  _target = target;
  _curTargetPos = target.GetTransform().Position();
  _curCamPos = {};
}

Vector3 FightUIFollow::CalWorldPositionToLocalRect(const RectTransform& rect, Vector3 worldPosition) const {
  const Vector2 screen(_fightCam->WorldToScreenPoint(worldPosition));
  // When the screen point has no local counterpart, the result is the rectangle's local origin.
  return {rect.ScreenToLocal(screen, UIHelper::UICamera().Get()).value_or(Vector2(0)), 0};
}

void FightUIFollow::Update() {
  if (!_target || !_fightCam) return;
  const Vector3 target = _target->GetTransform().Position(), camera = _fightCam->GetTransform().Position();
  // The projection is skipped while both the target and the camera stay where they were at the
  // last placement.
  if (IsSamePlace(target, _curTargetPos) && IsSamePlace(camera, _curCamPos)) return;
  _curTargetPos = target;
  _curCamPos = camera;
  const Ref<RectTransform> canvas = UIHelper::MainCanvas()->GetComponent<RectTransform>();
  GetTransform().SetLocalPosition(CalWorldPositionToLocalRect(*canvas, target + _offest));
}

void FightIconCutOut::Init() {
  _image = GetComponent<Image>();
  if (!_image) return;
  // This object owns the material it creates, so a repeated Init must destroy the previous one
  // before replacing it.
  if (_material) _material->Destroy();
  _material = Asset::Create<Material>("CurOut/Circular");
  _image->SetMaterial(_material);
  if (const Ref<Sprite> sprite = _image->OverrideSprite()) _material->SetSpriteUv(sprite->Uv());
}

void FightIconCutOut::Destroyed() {
  if (_material) _material->Destroy();
}

void FightPassSkiSetActive::Update() {
  time += Time::Delta();
  if (!Time::HasReached(time - curTime, 1)) return;
  curTime = time;
  Owner().SetActive(false);
}

}  // namespace quorlen
