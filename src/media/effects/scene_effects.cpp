/*
 * Holds behaviours for objects in effects: fitting particle systems to the screen, running them in
 * real time, following another object and removing an object after a delay, plus a layer helper.
 * The particle scales are recorded in `Created` and applied once in `FirstFrame`; the followers
 * and the timer work on every update.
 */
#include "media/effects/scene_effects.h"

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/clock.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

constexpr float kReferenceRatio = 2;

Vector3 FitToScreen(Vector3 scale, bool isFullScreen) {
  // 1 means a 2:1 screen. At 2400×1080 it is about 1.11: a full-screen effect gets x = 1.11 × y,
  // while any other keeps its scale.
  const float a = Screen::Size().x / Screen::Size().y / kReferenceRatio;
  if (!isFullScreen) return a >= 1 ? scale : scale * a;
  return a >= 1 ? Vector3(a * scale.y, scale.y, scale.z) : Vector3(scale.x, scale.x / a, scale.z);
}

// Each flag guards one part, and a part left out keeps its present value.
void CopyPlacement(const Transform& from, Transform& to, bool position, bool scale, bool rotation) {
  if (position) to.SetLocalPosition(from.LocalPosition());
  if (scale) to.SetLocalScale(from.LocalScale());
  if (rotation) to.SetLocalRotation(from.LocalRotation());
}

}  // namespace

void ScaleParticles::Created() {
  Owner().ForEachComponentInChildren<ParticleSystem>(true, [this](ParticleSystem& particles) {
    scaleDatas.push_back({particles.GetTransform(), particles.GetTransform().LocalScale()});
  });
}

void ScaleParticles::FirstFrame() {
  for (const ScaleData& data : std::vector(scaleDatas)) {
    // Computed from the recorded scale, not the current one, so changes made in between are
    // overwritten.
    if (data.transform) data.transform->SetLocalScale(FitToScreen(data.beginScale, isFullScreen));
  }
}

void RealParticleSystem::Update() {
  // `mParticle` is empty when the object has no particle system, and then nothing happens.
  if (mParticle) mParticle->Simulate(Time::UnscaledDelta());
}

void ChangeLayer::SetLayer(SceneObject& go, const std::string& layerName) {
  Log::Info("gogogo --------->  {}layerName --------->  {}", go.Name(), layerName);
  const int layer = SceneObject::LayerNamed(layerName);
  if (layer < 0) throw ArgumentError(fmt::format("there is no layer \"{}\"", layerName));
  go.ForEachComponentInChildren<Transform>(false, [layer](Transform& part) { part.Owner().SetLayer(layer); });
}

void FllowObject::Update() {
  if (go) CopyPlacement(go->GetTransform(), GetTransform(), true, true, true);
}

void FollowObj::Init(Ref<SceneObject> target, bool position, bool scale, bool rotation) {
  // A null target is accepted: `Update` then leaves the placement alone.
  _target = std::move(target);
  _followPosition = position;
  _followScale = scale;
  _followRotation = rotation;
}

void FollowObj::Update() {
  if (_target) CopyPlacement(_target->GetTransform(), GetTransform(), _followPosition, _followScale, _followRotation);
}

void TestDarwRange::FirstFrame() {
  startTm = 0;
  stop = false;
}

void TestDarwRange::Update() {
  startTm += Time::Delta();
  // `stop` is set in the same step as it is tested, so the object is destroyed once.
  if (startTm >= durTm && !std::exchange(stop, true)) Owner().Destroy();
}

}  // namespace quorlen
