/*
 * Rescales particle systems to the screen's proportions, and steps others by unscaled time so that
 * a slowed or stopped game does not hold them back.
 */
#include "media/effects/particle_behaviours.h"

#include "platform/engine/clock.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

constexpr float kReferenceRatio = 2;

Vector3 FitToScreen(Vector3 scale, bool isFullScreen) {
  // A 1920×1080 screen gives about 0.89: a scale of 1 shrinks to 0.89, or, for full screen, y
  // grows to 1.125.
  const float a = Screen::Size().x / Screen::Size().y / kReferenceRatio;
  if (!isFullScreen) return a >= 1 ? scale : scale * a;
  return a >= 1 ? Vector3(a * scale.y, scale.y, scale.z) : Vector3(scale.x, scale.x / a, scale.z);
}

}  // namespace

void ScaleParticles::Created() {
  Owner().ForEachComponentInChildren<ParticleSystem>(true, [this](ParticleSystem& particles) {
    scaleDatas.push_back({particles.GetTransform(), particles.GetTransform().LocalScale()});
  });
}

void ScaleParticles::FirstFrame() {
  for (const ScaleData& data : std::vector(scaleDatas)) {
    if (data.transform) data.transform->SetLocalScale(FitToScreen(data.beginScale, isFullScreen));
  }
}

void RealParticleSystem::Update() {
  if (mParticle) mParticle->Simulate(Time::UnscaledDelta());
}

}  // namespace quorlen
