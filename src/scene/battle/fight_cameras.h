#pragma once

#include <vector>

#include "platform/render/camera.h"

namespace quorlen {

class Sequence;

// The battle's opening shot: flies its object from the first of three anchors to the others.
class FightCameraNew : public Behaviour {
 public:
  std::vector<Ref<Transform>> _trans;
  // The anchors' local places, as they were on the first frame.
  std::vector<Vector3> _pos, _angle;

  // Seconds. `stay` passes between a trigger and its flight.
  float stay = 3;
  float Move1Time = 2;
  float C3ToC2 = 1, animStay = 0, C2ToC1 = 1;

  // Triggers, cleared when acted on. The first flies straight to anchor 2, the second by way of anchor 1.
  bool PlayAnim1 = false, PlayAnim2 = false;

 private:
  void FirstFrame() override;
  void Update() override;

  void Schedule(void (FightCameraNew::*flight)());
  void Move1();
  void Move2();
  void SnapToStart();
  void AppendFlight(Sequence& sequence, size_t anchor, float seconds);
  void RequireAnchor(size_t anchor) const;
};

// A battle camera that is dragged over the field: up and down moves it in x, sideways in z.
class FightCamera : public Behaviour {
 public:
  static void Describe(Type<FightCamera>& type);

  Vector2 WorldToScreenPoint(Vector3 wordPos) const { return Vector2(_camera->WorldToScreenPoint(wordPos)); }
  // What is written is not what is read, and nothing uses either.
  Vector3 Max() const { return Vector3(1); }
  void SetMax(Vector3 max) { _max = max; }

  // Whether it keeps following its target when it is not dragged, and at what rate a second.
  bool isLerp = false;
  float _Lerpspeed = 0.1f;

 private:
  void Created() override { _camera = GetComponent<Camera>(); }
  void FirstFrame() override;
  void Update() override;

  // None while nothing is pressed.
  std::optional<Vector2> DragStep();

  float _minXDown = 0, _maxXUp = 0, _minZRight = 0, _maxZLeft = 0;
  float _speed = 0.1f;  // world units a pixel
  Ref<Camera> _camera;
  // The target, and whether it was dragged in this frame.
  float _x = 0, _y = 0, _z = 0;
  bool move = false;
  Vector3 _targetPos{0};
  Vector3 _max{0};
  Vector2 _lastMousePos{0};
};

}  // namespace quorlen
