#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/scene_object.h"

// Behaviours that templates and scenes put on their objects: following another, changing layer, switching off and
// timed removal.
namespace quorlen {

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
