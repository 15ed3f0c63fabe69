#pragma once

#include "platform/render/camera.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// Keeps its object, on the main canvas, over a unit.
class FightUIFollow : public Behaviour {
 public:
  // `offest` is added to the target's world position.
  void Init(Ref<Camera> fightCam, Vector3 offest, SceneObject& target);
  Vector3 CalWorldPositionToLocalRect(const RectTransform& rect, Vector3 worldPosition) const;

 private:
  void Update() override;

  Ref<Camera> _fightCam;
  Vector3 _offest{0};
  Ref<SceneObject> _target;
  Vector3 _curTargetPos{0}, _curCamPos{0};
};

// Crops the image of its object to a circle.
class FightIconCutOut : public Behaviour {
 public:
  // Call it again when the sprite changes.
  void Init();

 private:
  void Destroyed() override;

  Ref<Image> _image;
  Ref<Material> _material;
};

// Switches its object off after each second of being on.
class FightPassSkiSetActive : public Behaviour {
 private:
  void FirstFrame() override { time = curTime = 0; }
  void Update() override;

  // Seconds of being on: in all, and when it was last switched off.
  double time = 0, curTime = 0;
};

}  // namespace quorlen
