#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace quorlen {

// Emits particles in its object's space, in game time, and draws them turned to the camera. Switching it off clears it.
class ParticleSystem : public Renderer {
 public:
  static constexpr int kMaxParticles = 1 << 14;

  // Particles fly outward within the x-y plane, or in every direction.
  enum class Emitter { Circle, Sphere };

  ParticleSystem() : Renderer("Particles/Alpha") {}

  // Goes on after a pause, and otherwise starts emitting unless it is. One that is off starts when it is switched on.
  void Play();
  void Pause() { _paused = !IsStopped(); }
  // Stops emitting. The particles live their lives out.
  void Stop();
  // Advances it by hand, paused or not, in place of this frame's own step.
  void Simulate(float seconds, bool withChildren = true, bool restart = false);

  bool IsPlaying() const { return !IsStopped() && !_paused; }
  bool IsPaused() const { return _paused; }
  // It is switched off, or it has no particles and emits none.
  bool IsStopped() const;
  int ParticleCount() const { return static_cast<int>(_particles.size()); }

  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;  // of one round of emitting
  float rate = 10;     // particles a second
  int burst = 0;       // particles at the start of each round
  int maxParticles = 1000;

  Emitter emitter = Emitter::Sphere;
  float radius = 0;
  // Of the circle or the sphere, in degrees around +y: 360 is all of it.
  float arc = 360;
  float lifetime = 1;
  float speed = 1;
  // The share by which a particle's lifetime, speed and size may fall short.
  float randomness = 0;
  Vector3 gravity{0};
  float startSize = 0.2f, endSize = 0.2f;
  Color startColor = kWhite, endColor = kWhite;
  // In place of the material's texture.
  Ref<Sprite> sprite;

 private:
  // `Unstarted` is left to `playOnAwake`.
  enum class Emission { Unstarted, On, Off };
  struct Particle {
    Vector3 origin, velocity;
    float age, lifetime, scale;
  };

  void Enabled() override;
  void Disabled() override;
  void LateUpdate() override;
  void Draw(DrawQueue& queue, const Camera& camera) override;

  void Advance(float seconds);
  void EmitBetween(double from, double to, double now);
  // False when there is no room.
  bool Emit(double age);

  std::vector<Particle> _particles;
  Emission _emission = Emission::Unstarted;
  bool _paused = false;
  double _time = 0;  // since it began emitting
  int64_t _simulatedFrame = -1;
  Geometry _quads;
};

}  // namespace quorlen
