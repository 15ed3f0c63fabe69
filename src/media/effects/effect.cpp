/*
 * Drives the particles, animators, trails and meshes of one effect and decides when it is over.
 * Enabling the object starts the routine `Runing`, which checks `IsOver` once a frame, then
 * switches the object off and returns it to its pool. `Play`, `Pause` and `Stop` only change the
 * state which that check reads, and `Update` keeps the parts on real time when `igroeTime` is set.
 */
#include "media/effects/effect.h"

#include <algorithm>

#include "platform/engine/clock.h"

namespace quorlen {
namespace {

// Below this, an animator's speed cannot make up for the time scale.
constexpr float kSlowestScale = 1e-4f;

// Parts can be destroyed while the lists still hold them, so dead references are skipped.
template <class T>
void ForEachAlive(const std::vector<Ref<T>>& parts, auto call) {
  for (const Ref<T>& part : parts) {
    if (part) call(*part);
  }
}

bool IsEmitting(const Ref<ParticleSystem>& particles) { return particles && !particles->IsStopped(); }

bool IsAnimating(const Ref<Animator>& animator) {
  // One that is switched off would never get to its end.
  if (!animator || !animator->IsEnabled() || !animator->Owner().IsActiveInHierarchy()) return false;
  for (int layer = 0; layer < animator->LayerCount(); ++layer) {
    // A layer is done only with no transition pending, no loop, and a normalized time of at least
    // 1. A looping state therefore keeps an effect of negative duration alive.
    const Animator::StateInfo state = animator->CurrentState(layer);
    if (state.hasNext || state.loop || state.normalizedTime < 1) return true;
  }
  return false;
}

}  // namespace

// Runs on both attach and creation; each list is replaced as a whole, so no part is entered twice.
void Effect::Collect() {
  _particles = Owner().GetComponentsInChildren<ParticleSystem>(true);
  _animators = Owner().GetComponentsInChildren<Animator>(true);
  _trailRenderers = Owner().GetComponentsInChildren<TrailRenderer>(true);
  _meshRenderers = Owner().GetComponentsInChildren<MeshRenderer>(true);
}

void Effect::Play() {
  // Shifts the start by the length of the pause: started at 5, paused at 10 and played at 14, it
  // counts as started at 9. The exchange resets `_pauseTime`, so a second `Play` adds nothing.
  if (_isPause && _pauseTime >= 0) _startTime += Time::Now() - std::exchange(_pauseTime, -1);
  _isPause = _isStop = false;
  for (const Ref<MeshRenderer>& mesh : std::exchange(_hiddenMeshes, {})) {
    if (mesh) mesh->SetEnabled(true);
  }
  ClearTrails();
  SetAnimatorSpeed(1);
  // Before it is switched on: the lifetime's first check would take particles that wait to be played for finished.
  ForEachAlive(_particles, [](ParticleSystem& particles) { particles.Play(); });
  Owner().SetActive(true);
}

void Effect::Pause() {
  _isPause = true;
  _pauseTime = Time::Now();
  SetAnimatorSpeed(0);
  ForEachAlive(_particles, [](ParticleSystem& particles) { particles.Pause(); });
}

void Effect::Stop() {
  _isStop = true;
  ForEachAlive(_particles, [](ParticleSystem& particles) { particles.Stop(); });
  ForEachAlive(_meshRenderers, [this](MeshRenderer& mesh) {
    // Only meshes that were on are remembered, so `Play` does not reveal one that was already off,
    // and a repeated `Stop` adds no duplicates.
    if (mesh.IsEnabled()) _hiddenMeshes.emplace_back(mesh);
    mesh.SetEnabled(false);
  });
}

void Effect::SetIgroeTime(bool realTime) {
  // Leaving real time undoes the speed that `Update` set. A paused effect keeps its speed of 0.
  if (std::exchange(igroeTime, realTime) && !realTime && !_isPause) SetAnimatorSpeed(1);
}

void Effect::OnCreate(std::weak_ptr<IObjectPool<Ref<SceneObject>>> pool) {
  // An effect inside another is not the pool's item.
  const Transform* parent = GetTransform().Parent();
  // A nested effect returns with `_despawn` empty, so at its end it is switched off but not handed
  // to a pool.
  if (parent && parent->Owner().GetComponentInParent<Effect>()) return;
  _despawn = std::move(pool);
  _madeRotation = GetTransform().LocalRotation();
  _madeScale = GetTransform().LocalScale();
}

void Effect::OnDespawn() {
  if (_despawn.expired()) return;
  // Keeps one user's duration from passing to the next.
  _duration = -1;
  GetTransform().SetLocalRotation(_madeRotation);
  GetTransform().SetLocalScale(_madeScale);
}

void Effect::Enabled() {
  _startTime = Time::Now();
  lastTime = Time::RealSinceStartup();
  ClearTrails();
  if (_lifetime) _lifetime->Stop();
  _lifetime = StartRoutine(Runing());
}

void Effect::Disabled() {
  _startTime = -1;
  _isPause = false;
  ClearTrails();
}

void Effect::Update() {
  const double now = Time::RealSinceStartup();
  // Measured even when unused, so that turning real time on, or resuming, does not simulate the
  // whole gap in one step.
  const auto elapsed = static_cast<float>(now - std::exchange(lastTime, now));
  if (!igroeTime || _isPause) return;

  // The list has the children too.
  ForEachAlive(_particles, [=](ParticleSystem& particles) { particles.Simulate(elapsed, false); });
  // This frame's scale: a new one holds only from the next.
  const float scale = Time::Delta() / Time::UnscaledDelta();
  // At a time scale of 0.5 the speed becomes 2, and the two cancel out. Near 0 no speed would do,
  // so the animators are stepped by hand below.
  if (scale > kSlowestScale) return SetAnimatorSpeed(1 / scale);
  SetAnimatorSpeed(1);
  ForEachAlive(std::vector(_animators), [=](Animator& animator) { animator.Simulate(elapsed); });
}

void Effect::ClearTrails() {
  ForEachAlive(_trailRenderers, [](TrailRenderer& trail) { trail.Clear(); });
}

void Effect::SetAnimatorSpeed(float speed) {
  ForEachAlive(_animators, [=](Animator& animator) { animator.speed = speed; });
}

Routine Effect::Runing() {
  // A duration of 0 skips the wait altogether.
  if (_duration != 0) {
    while (!IsOver()) co_await NextFrame();
  }
  const Ref<SceneObject> object = Owner();
  const auto pool = _despawn.lock();
  object->SetActive(false);
  if (pool) pool->Despawn(object);
}

bool Effect::IsOver() const {
  // Started at 9 with a duration of 5, it is over at 14.
  if (_duration > 0) return _startTime >= 0 && Time::HasReached(Time::Now(), _startTime + _duration);
  if (_particles.empty() && _animators.empty()) return _isStop;
  return std::ranges::none_of(_particles, IsEmitting) && std::ranges::none_of(_animators, IsAnimating);
}

}  // namespace quorlen
