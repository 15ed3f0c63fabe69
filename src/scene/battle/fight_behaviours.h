#pragma once

#include <vector>

#include "platform/animation/animation.h"
#include "platform/render/renderer.h"

namespace quorlen {

// Dims and brightens a battle's scenery.
class FightSceneController : public Behaviour {
 public:
  static void Describe(Type<FightSceneController>& type);

  // The factor on the materials' colours. Setting it starts a fade of one second toward the value.
  float Luminance() const { return _luminance; }
  void SetLuminance(float luminance) { StartRoutine(Fade(luminance)); }

 private:
  struct Surface {
    Ref<Material> material;
    Color base;
  };

  void Created() override;
  Routine Fade(float target);

  std::vector<Ref<Renderer>> _renderers;
  std::vector<Surface> _surfaces;
  float _luminance = 1;
};

// Walks a unit from one cell to the next.
class FightSolMove : public Behaviour {
 public:
  // The way from `beforPos` to `gridPos`, both local, takes `moveFps` fixed steps. `lookAtPos` is in the world.
  void StartMove(Vector3 lookAtPos, Vector3 gridPos, Vector3 beforPos, float moveFps);
  // The walking clip plays on.
  void EndMove() { _move = false; }

 private:
  void Created() override { _anim = Owner().GetComponentInChildren<Animation>(true); }
  void FixedUpdate() override;

  bool _move = false;
  Ref<Animation> _anim;
  Vector3 _lookAtPos{0}, _gridPos{0}, _beforPos{0};
  float _moveFps = 0;
};

// Keeps the line of its object between two others.
class FightLineRenderUpdate : public Behaviour {
 public:
  void Init(Ref<SceneObject> cur, Ref<SceneObject> tar);

 private:
  void FirstFrame() override { _line = GetComponent<LineRenderer>(); }
  void Update() override;

  Ref<LineRenderer> _line;
  Ref<SceneObject> go1, go2;
  bool isBegin = false;
};

}  // namespace quorlen
