/*
 * Keeps a transform's rectangle and local position in step with its anchors, pivot, size and
 * parent. The setters change the stored fields and end in `Place`, which derives position and
 * rectangle, passes a changed rectangle down to the children, and then tells layout and the
 * object's behaviours. The rest converts the finished rectangle to world, relative or screen
 * terms.
 */
#include "platform/toolkit/rect_transform.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/toolkit/canvas.h"
#include "platform/toolkit/layout.h"

namespace quorlen {

void RectTransform::Set(Vector2& field, Vector2 value) {
  if (std::exchange(field, value) != value) Place();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
  // The depth goes first: `Place` keeps the z it finds, and does not run at all if x and y are
  // unchanged.
  Transform::SetLocalPosition({Vector2(LocalPosition()), position.z});
  SetAnchoredPosition(position);
}

void RectTransform::SetLocalPosition(Vector3 position) {
  // The reverse of the sum in `Place`, so the next placement arrives at the same position. Size
  // does not depend on position, so no `Place` is needed.
  _anchoredPosition = Vector2(position) - AnchorPoint();
  Transform::SetLocalPosition(position);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  _sizeDelta = max - min;
  // With offsets 10 and -30 and a pivot of 0.5, the size delta is -40 and the anchored position 10
  // - 20 = -10.
  _anchoredPosition = min + _sizeDelta * _pivot;
  Place();
}

void RectTransform::Anchor(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  SetOffsets(offsetMin, offsetMax);
}

void RectTransform::SetSize(int axis, float size) {
  Vector2 delta = _sizeDelta;
  // Between anchors 0 and 1 in a parent 200 wide, a size of 150 is stored as -50.
  delta[axis] = size - ParentRect().Size()[axis] * (_anchorMax - _anchorMin)[axis];
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSize(int axis, float inset, float size) {
  // The axis number doubles as the anchor: 0 is the left edge, 1 the top.
  _anchorMin[axis] = _anchorMax[axis] = static_cast<float>(axis);
  _sizeDelta[axis] = size;
  // On y, inset 10, size 30 and pivot 0.5 give -40 + 15 = -25, the pivot's place below the top
  // edge.
  _anchoredPosition[axis] = (axis == 0 ? inset : -inset - size) + size * _pivot[axis];
  Place();
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = Of(Parent());
  return parent ? parent->_rect : Rect();
}

Vector2 RectTransform::AnchorPoint() const {
  const Rect parent = ParentRect();
  return parent.Min() + parent.Size() * glm::mix(_anchorMin, _anchorMax, _pivot);
}

void RectTransform::Place() {
  // The base version is called because this class's own would overwrite `_anchoredPosition`.
  Transform::SetLocalPosition({AnchorPoint() + _anchoredPosition, LocalPosition().z});
  const Vector2 size = ParentRect().Size() * (_anchorMax - _anchorMin) + _sizeDelta;
  const Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  const bool changed = std::exchange(_rect, rect) != rect;
  // Children depend on this rectangle alone, not on its position, so they are placed again only if
  // it changed or they have not been placed yet. Their behaviours hear of it before this object's
  // do.
  for (size_t i = 0; i < Children().size() && (changed || !_placedChildren); ++i) {
    if (RectTransform* child = Of(Children()[i])) child->Place();
  }
  _placedChildren = true;
  if (!changed || !IsAttached()) return;
  Layout::MarkDirty(*this);
  Owner().ForEachComponent<UIBehaviour>([](UIBehaviour& behaviour) {
    if (behaviour.IsActiveAndEnabled()) LogErrors([&] { behaviour.RectChanged(); });
  });
}

// Its object was switched on or off.
void RectTransform::Refresh() { Layout::MarkDirty(*this); }

void RectTransform::ChildrenChanged() { Canvas::MarkContentsChanged(*this); }

void RectTransform::Moved() {
  // Unlike `RectChanged`, this reaches disabled behaviours too.
  for (Component* component : Owner().Components()) {
    if (auto* behaviour = dynamic_cast<UIBehaviour*>(component)) behaviour->Moved();
  }
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Vector2 min = _rect.Min(), max = _rect.Max();
  return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
          TransformPoint({max.x, min.y, 0})};
}

Rect RectTransform::BoundsIn(const Transform& space) const {
  // Going up through the parents, where they lead to `space`, keeps whole numbers whole.
  const bool isBelow = IsChildOf(space);
  Vector2 min(INFINITY), max(-INFINITY);
  // Under rotation any corner can be the outermost, so all four are measured.
  for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
    Vector3 point(_rect.Min() + _rect.Size() * corner, 0);
    if (!isBelow) point = space.InverseTransformPoint(TransformPoint(point));
    for (const Transform* at = this; isBelow && at != &space; at = at->Parent()) {
      point = at->LocalPosition() + at->LocalRotation() * (point * at->LocalScale());
    }
    min = glm::min(min, Vector2(point));
    max = glm::max(max, Vector2(point));
  }
  return RectBetween(min, max);
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint, const Camera* camera) const {
  // Without a camera, screen points are taken as world positions, looking along z.
  const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, 0}, {0, 0, 1}};
  const Matrix4& world = LocalToWorld();
  const Vector3 normal = glm::cross(Vector3(world[0]), Vector3(world[1]));
  // The normal needs no unit length, as it scales both products alike.
  const float distance = glm::dot(Position() - ray.origin, normal) / glm::dot(ray.direction, normal);
  // A ray parallel to the plane divides by zero and gives no finite distance. With a camera, a
  // plane behind the ray's origin does not count either.
  if (!std::isfinite(distance) || (camera && distance < 0)) return std::nullopt;
  return Vector2(InverseTransformPoint(ray.origin + ray.direction * distance));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
  const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
  return local && _rect.Contains(*local);
}

}  // namespace quorlen
