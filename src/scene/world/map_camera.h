#pragma once

#include <optional>

#include "platform/base/event.h"
#include "platform/render/camera.h"
#include "platform/toolkit/event_data.h"

namespace quorlen {

// Drags, zooms and flies the orthographic camera of its object over a map of sprite tiles, and keeps the view inside
// the map. The map's top left corner is the world's origin.
class MapCamera : public Behaviour {
 public:
  // `scale` goes from the deepest zoom at 0 to the widest at 1; below 0 it means `_selectOrthographicSize`.
  void SetPos(Vector3 pos, float scale, const Action& callback = nullptr);
  // Ignored during another flight.
  void SetMovePos(Vector3 pos, float seconds, float scale, Action callback = nullptr);
  void Drag(const PointerEventData& data);

  Ref<Transform> _mapRoot;   // its first and last children span the map
  Vector4 _borderOffset{0};  // trimmed off the left, top, right and bottom
  float _selectOrthographicSize = 4.75f;
  float _minOrthographicSize = 3.75f;
  float drogSensetivity = 1;
  float zoomSensetivity = 1;  // the exponent of the pinch's ratio
  bool isDisable = false;

 private:
  struct Pinch {
    float view, distance;  // at its start
  };

  void Created() override;
  void Disabled() override;
  void FixedUpdate() override;

  float MaxSize() const;
  float MinSize() const { return std::min(_minOrthographicSize, MaxSize()); }
  float SizeFor(float scale) const;
  // With the camera's own z.
  Vector3 KeptInside(Vector3 position, float viewSize) const;
  void PlaceAt(Vector3 position);
  void ApplyPosition();
  void FollowPinch();
  // False when its object has no camera.
  bool FindCamera();

  Ref<Camera> _cam;
  Rect _cameraScope;  // the usable part of the map
  Vector3 _newPos{0};
  bool isDoMove = false;
  Action _onArrival;
  std::optional<Pinch> _pinch;
  std::optional<float> taget_view;
  Subscription _vmEnd;
};

}  // namespace quorlen
