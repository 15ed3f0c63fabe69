/*
 * Emits, ages and draws particles. Each frame LateUpdate, or Simulate in its place, calls Advance,
 * which ages the particles, drops the expired and has EmitBetween create those born during the
 * step. A particle keeps its starting values and its age, and Draw works out its place, size and
 * colour from these, so the length of the steps does not bend its path.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/clock.h"
#include "platform/engine/scene_object.h"
#include "platform/render/camera.h"

namespace quorlen {
namespace {

constexpr float kLongestStep = 1e6f, kShortestRound = 0.01f;

// The same in every run, so that stepped runs draw the same pictures.
float Random(float low, float high) {
  // One default-seeded generator serves all the systems, so an added or reordered draw changes
  // what every later particle gets.
  static std::minstd_rand generator;
  return LerpUnclamped(low, high, std::generate_canonical<float, 24>(generator));
}

Vector3 RandomDirection(ParticleSystem::Emitter emitter, float arc) {
  const float half = glm::radians(Clamp(arc, 0, 360)) / 2;
  if (emitter == ParticleSystem::Emitter::Circle) {
    const float angle = Random(-half, half);
    return {std::sin(angle), std::cos(angle), 0};
  }
  // Heights drawn evenly spread the directions evenly over the sphere's surface, which evenly
  // drawn angles would not. An arc of 180 gives heights from 0 to 1, the upper half. Clamp01 keeps
  // rounding from putting a negative number under the root.
  const float y = Random(std::cos(half), 1), ring = std::sqrt(Clamp01(1 - y * y)), turn = glm::radians(Random(0, 360));
  return {ring * std::cos(turn), y, ring * std::sin(turn)};
}

}  // namespace

void ParticleSystem::Play() {
  // After a pause it only resumes: the time goes on, and a system stopped before the pause does
  // not start emitting again.
  if (std::exchange(_paused, false) || _emission == Emission::On) return;
  _emission = Emission::On;
  _time = 0;
}

void ParticleSystem::Stop() {
  _emission = Emission::Off;
  _paused = false;
}

bool ParticleSystem::IsStopped() const {
  // Not `IsActiveAndEnabled`: a component earlier in the hierarchy may ask before this one's `Enabled`.
  if (!IsEnabled() || !Owner().IsActiveInHierarchy()) return true;
  // One that has yet to start counts as stopped only if `playOnAwake` will not start it.
  return _particles.empty() && (_emission == Emission::Unstarted ? !playOnAwake : _emission == Emission::Off);
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  if (withChildren) {
    // The systems found are stepped without their children, or nested ones would be stepped
    // repeatedly.
    return Owner().ForEachComponentInChildren<ParticleSystem>(
        false, [=](ParticleSystem& each) { each.Simulate(seconds, false, restart); });
  }
  if (restart) {
    _particles.clear();
    _emission = Emission::On;
    _time = 0;
  }
  // Makes LateUpdate skip its own step in this frame.
  _simulatedFrame = Time::FrameCount();
  if (!IsStopped()) Advance(Clamp(seconds, 0, kLongestStep));
}

void ParticleSystem::Enabled() {
  Renderer::Enabled();
  if (_emission == Emission::Unstarted && playOnAwake) Play();
}

void ParticleSystem::Disabled() {
  Renderer::Disabled();
  _particles.clear();
  // Forgets an earlier Stop as well, so with `playOnAwake` it starts again when next switched on.
  _emission = Emission::Unstarted;
  _paused = false;
}

void ParticleSystem::LateUpdate() {
  if (!_paused && _simulatedFrame != Time::FrameCount()) Advance(Time::Delta());
}

void ParticleSystem::Advance(float seconds) {
  // Done before emitting, because new particles arrive with their age already worked out.
  for (Particle& particle : _particles) particle.age += seconds;
  std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (_emission != Emission::On) return;

  const double from = std::exchange(_time, _time + seconds), round = Clamp(duration, kShortestRound, kLongestStep);
  // What was born more than a lifetime ago has already gone.
  EmitBetween(std::max(from, _time - Clamp(lifetime, 0, kLongestStep)), loop ? _time : std::min(_time, round), _time);
  if (!loop && Time::HasReached(_time, round)) _emission = Emission::Off;
}

void ParticleSystem::EmitBetween(double from, double to, double now) {
  const auto emitEvery = [&](double interval, int count) {
    // Births fall on multiples of the interval, from `from` up to but not including `to`, so that
    // one on the border of two steps happens once. At 4 a second, from 0.3 to 1.0, `first` is 2
    // and `times` is 2: births at 0.5 and 0.75, with the one at 1.0 left to the next step.
    const double first = std::ceil(from / interval);
    const int times = std::min(ToInt(std::ceil(to / interval) - first), kMaxParticles);
    for (int time = 0; time < times; ++time) {
      for (int i = 0; i < count; ++i) {
        // No particle is removed during this loop, so once there is no room the rest would fail
        // too.
        if (!Emit(now - (first + time) * interval)) return;
      }
    }
  };
  // Bursts come first and so have first claim on the room left.
  if (burst > 0) emitEvery(Clamp(duration, kShortestRound, kLongestStep), burst);
  if (rate > 0) emitEvery(1.0 / Clamp(rate, 1e-6f, 1e6f), 1);
}

bool ParticleSystem::Emit(double age) {
  if (ParticleCount() >= std::min(maxParticles, kMaxParticles)) return false;
  // Drawn anew at each use: with a randomness of 0.25, speed, lifetime and size each get their own
  // factor between 0.75 and 1.
  const auto share = [this] { return 1 - Random(0, Clamp01(randomness)); };
  const Vector3 direction = RandomDirection(emitter, arc);
  _particles.push_back({direction * radius, direction * speed * share(), static_cast<float>(age),
                        Clamp(lifetime, 0, kLongestStep) * share(), share()});
  return true;
}

void ParticleSystem::Draw(DrawQueue& queue, const Camera& camera) {
  if (_particles.empty()) return;
  // Binding to an atlas calls out, and that may change the field.
  Sprite* const shown = sprite.Get();
  Texture* const texture = shown ? shown->GetTexture().Get() : nullptr;
  const Rect uv = texture ? shown->Uv() : Rect{0, 0, 1, 1};

  const Transform &space = GetTransform(), &eye = camera.GetTransform();
  // The camera's axes turn the quads towards it, while the object's scale sizes them.
  const Vector3 scale = space.LossyScale(), right = eye.Right() * scale.x, up = eye.Up() * scale.y;
  _quads.Clear();
  for (const Particle& particle : _particles) {
    const float age = particle.age, t = age / particle.lifetime, size = Lerp(startSize, endSize, t) * particle.scale;
    // Start plus velocity times age plus half the gravity times age squared. Upward at 5 against a
    // gravity of -10, a particle is back at its origin at age 1. The sum is in the object's space,
    // so living particles follow the object.
    const Vector3 centre = space.TransformPoint(particle.origin + (particle.velocity + gravity * (age / 2)) * age);
    const Color32 color = Color32::From(Lerp(startColor, endColor, t));
    // `x` and `y` run from 0 to 1 and serve twice: less a half as the offset from the centre, and
    // as the share of the sprite's area in the texture.
    const auto corner = [&](float x, float y) {
      return Vertex{centre + (right * (x - 0.5f) + up * (y - 0.5f)) * size, color,
                    uv.Min() + uv.Size() * Vector2(x, y)};
    };
    _quads.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
  }
  Enqueue(queue, {.geometry = &_quads, .texture = texture});
}

}  // namespace quorlen
