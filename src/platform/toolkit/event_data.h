#pragma once

#include <memory>

#include "platform/engine/scene_object.h"

namespace quorlen {

class BaseRaycaster;
class Camera;

// One object under a screen point.
struct RaycastResult {
  Ref<SceneObject> gameObject;  // none for no hit
  Ref<BaseRaycaster> module;
  float distance = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int canvasIndex = 0;  // among canvases of one sorting order, the higher is in front
  int depth = 0;        // a graphic's place in its canvas
  Vector3 worldPosition;
  Vector2 screenPosition;
};

// What comes with an event. Scripts may keep it, so make one with `std::make_shared`.
struct BaseEventData : std::enable_shared_from_this<BaseEventData> {
  virtual ~BaseEventData() = default;

  void Use() { used = true; }
  void Reset() { used = false; }

  bool used = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

enum class PointerButton { Left, Right, Middle };

// The state of one mouse button or finger. Positions are pixels from the bottom left.
struct PointerEventData : BaseEventData {
  // The camera that saw the press; none for an overlay canvas.
  Camera* PressEventCamera() const;

  int pointerId = -1;  // a finger's id; -1, -2 and -3 for the mouse's buttons
  PointerButton button = PointerButton::Left;
  Vector2 position, delta, pressPosition, scrollDelta;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  Ref<SceneObject> pointerEnter, pointerPress, pointerDrag;
  RaycastResult pointerCurrentRaycast, pointerPressRaycast;
};

}  // namespace quorlen
