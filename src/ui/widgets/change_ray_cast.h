#pragma once

#include <string_view>

#include "platform/toolkit/event_system.h"
#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// What lies under a screen point, and where points are in the UI. A point that cannot be projected gives zero.
class ChangeRayCast {
 public:
  static bool MousePosOnUi();
  // Whether the mouse is over a graphic of the canvas on that object.
  static bool CheckGuiRaycastObjects(const Transform& canvas, const EventSystem* eventSystem);
  // Whether `trans` is one of the hits.
  static bool TransformInList(GraphicRaycaster& raycaster, Vector2 pos, const Transform* trans);
  // Whether `trans` is the topmost hit, or an ancestor of that within its canvas.
  static bool TransformsInList(Vector2 pos, const Transform* trans);
  // The first hit whose name contains `name`.
  static Ref<Transform> GetTransformInGrid(GraphicRaycaster& raycaster, Vector2 pos, std::string_view name);

  // In the main canvas, as the main camera sees it.
  static Vector2 WorldToUIPosition(Vector3 worldPosition);
  // Through the UI camera.
  static Vector2 ScreenToUIPosition(const RectTransform& transform, Vector2 screenPos);
};

}  // namespace quorlen
