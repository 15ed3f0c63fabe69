#pragma once

#include <memory>
#include <vector>

#include "core/pool/object_pool.h"
#include "platform/animation/animator.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"

namespace quorlen {

// One visual effect.
class IEffect {
 public:
  virtual ~IEffect() = default;

  virtual int InstanceId() const = 0;
  // Seconds of game time. 0 ends it at once. Below 0 it lasts until its particles and animations have ended or, when it
  // has neither, until it is stopped.
  virtual float Duration() const = 0;
  virtual void SetDuration(float duration) = 0;
  virtual Transform& GetTransform() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
};

// The root of an effect template. It watches its own lifetime, and then hands its object back to the pool.
class Effect : public Behaviour,
               public IEffect,
               public IPoolItemCreateHandler<Ref<SceneObject>>,
               public IPoolItemDespawnHandler {
 public:
  int InstanceId() const override { return Owner().InstanceId(); }
  float Duration() const override { return _duration; }
  void SetDuration(float duration) override { _duration = duration; }
  bool IsLoop() const { return _duration < 0; }
  Transform& GetTransform() const override { return Behaviour::GetTransform(); }
  // Whether its particles and animations follow real time.
  bool IgroeTime() const { return igroeTime; }
  void SetIgroeTime(bool realTime);

  // After a pause, its lifetime grows by the length of that.
  void Play() override;
  void Pause() override;
  // Stops emitting, and hides the meshes until the next `Play`.
  void Stop() override;

  void OnCreate(std::weak_ptr<IObjectPool<Ref<SceneObject>>> pool) override;
  void OnDespawn() override;

 private:
  void Attached() override { Collect(); }
  void Created() override { Collect(); }
  void Enabled() override;
  void Disabled() override;
  void Update() override;

  void Collect();
  void ClearTrails();
  void SetAnimatorSpeed(float speed);
  Routine Runing();
  bool IsOver() const;

  std::weak_ptr<IObjectPool<Ref<SceneObject>>> _despawn;
  std::vector<Ref<ParticleSystem>> _particles;
  std::vector<Ref<Animator>> _animators;
  std::vector<Ref<TrailRenderer>> _trailRenderers;
  std::vector<Ref<MeshRenderer>> _meshRenderers, _hiddenMeshes;
  bool _isPause = false;
  double _pauseTime = -1;
  float _duration = -1;
  double _startTime = -1;
  bool igroeTime = false;
  double lastTime = 0;
  bool _isStop = false;
  RoutineHandle _lifetime;
  // As the pool made it. Each use would otherwise multiply in its parent's.
  Quaternion _madeRotation;
  Vector3 _madeScale{1};
};

}  // namespace quorlen
