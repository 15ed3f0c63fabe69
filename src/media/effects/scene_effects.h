#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/particles/particle_system.h"

// Small behaviours for templates and scenes.
namespace quorlen {

// Fits the particle systems at and below it, made for a 2:1 screen, to the screen of its first frame.
class ScaleParticles : public Behaviour {
 public:
  struct ScaleData {
    Ref<Transform> transform;
    Vector3 beginScale{1};
  };

  // They take the screen's proportions. Otherwise they shrink on a narrower screen.
  bool isFullScreen = false;
  std::vector<ScaleData> scaleDatas;

 private:
  void Created() override;
  void FirstFrame() override;
};

// Runs the particle system of its object, and those below, in real time.
class RealParticleSystem : public Behaviour {
 private:
  void Created() override { mParticle = GetComponent<ParticleSystem>(); }
  void Update() override;

  Ref<ParticleSystem> mParticle;
};

// A target for animation events.
class AnimEvent : public Behaviour {
 public:
  // Only switches its object off.
  void AnimDestorySelf() { Owner().SetActive(false); }
};

class ChangeLayer {
 public:
  // Of the active objects of its tree. Raises for a name that no layer has.
  static void SetLayer(SceneObject& go, const std::string& layerName);
};

// Copies another object's local placement.
class FllowObject : public Behaviour {
 public:
  Ref<SceneObject> go;

 private:
  void FirstFrame() override { Update(); }
  void Update() override;
};

// Copies the chosen parts of another object's local placement.
class FollowObj : public Behaviour {
 public:
  static void Describe(Type<FollowObj>& type);

  void Init(Ref<SceneObject> target, bool position, bool scale, bool rotation);

 private:
  void Update() override;

  Ref<SceneObject> _target;
  bool _followPosition = false, _followScale = false, _followRotation = false;
};

// Destroys its object after `durTm` seconds of game time.
class TestDarwRange : public Behaviour {
 public:
  float startTm = 0;
  float durTm = 3;
  bool stop = false;

 private:
  void FirstFrame() override;
  void Update() override;
};

}  // namespace quorlen
