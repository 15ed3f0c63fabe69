#pragma once

#include <array>
#include <optional>

#include "platform/engine/scene_object.h"

namespace quorlen {

class Camera;

inline Rect RectBetween(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
// Rectangles that only touch do not.
inline bool Overlap(const Rect& a, const Rect& b) {
  return a.Max().x > b.x && b.Max().x > a.x && a.Max().y > b.y && b.Max().y > a.y;
}

// A transform with a rectangle, placed by anchors in its parent's rectangle. Anchors and the pivot are fractions from
// the bottom left. Where a function takes an `axis`, 0 is x and 1 is y.
class RectTransform final : public Transform {
 public:
  // Null for a plain transform.
  static RectTransform* Of(Transform* transform) {
    return transform && typeid(*transform) == typeid(RectTransform) ? static_cast<RectTransform*>(transform) : nullptr;
  }

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 anchor) { Set(_anchorMin, anchor); }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 anchor) { Set(_anchorMax, anchor); }
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot) { Set(_pivot, pivot); }
  // Its size less the distance between its anchors.
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 size) { Set(_sizeDelta, size); }
  // Of its pivot, from its anchors. It is kept when the parent changes.
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 position) { Set(_anchoredPosition, position); }
  Vector3 AnchoredPosition3D() const { return {_anchoredPosition, LocalPosition().z}; }
  void SetAnchoredPosition3D(Vector3 position);
  void SetLocalPosition(Vector3 position) override;

  // Its bottom left corner from the lower anchor, and its top right corner from the upper one.
  Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
  Vector2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
  void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }

  // All four at once, so that no size in between is seen.
  void Anchor(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax);
  // Covers the parent's rectangle.
  void Stretch() { Anchor(Vector2(0), Vector2(1), Vector2(0), Vector2(0)); }
  // Keeps its anchors.
  void SetSize(int axis, float size);
  // Anchors it to the parent's left edge (x) or top edge (y), `inset` away from that.
  void SetInsetAndSize(int axis, float inset, float size);

  // In its own space, whose origin is the pivot.
  const Rect& GetRect() const { return _rect; }
  // Bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> WorldCorners() const;
  // The box around its rectangle, in the space of another transform.
  Rect BoundsIn(const Transform& space) const;

  // Where a screen point meets its plane; none when it does not. An overlay canvas has no camera.
  std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const Camera* camera) const;
  bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;

 private:
  friend class Layout;

  void Attached() override { Place(); }
  void ParentChanged() override { Place(); }
  void Refresh() override;
  void ChildrenChanged() override;
  void Moved() override;

  void Set(Vector2& field, Vector2 value);
  void SetOffsets(Vector2 min, Vector2 max);
  Rect ParentRect() const;
  Vector2 AnchorPoint() const;
  void Place();

  Vector2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _sizeDelta{100}, _anchoredPosition{0};
  Rect _rect{-50, -50, 100, 100};
  bool _placedChildren = false;  // a replaced transform brings children that were placed without a rectangle
  bool _layoutQueued = false;
};

}  // namespace quorlen
