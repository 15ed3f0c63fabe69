#pragma once

#include <array>

#include "platform/toolkit/layout_groups.h"
#include "platform/toolkit/slider.h"

namespace quorlen {

// Moves content behind a viewport: by dragging, with the wheel and with scrollbars, with inertia and springy edges.
// It clips nothing: put a `Mask` on the viewport.
class ScrollView : public LayoutBehaviour,
                   public ILayoutController,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  // The last lets the viewport, a child of the view, cover the view less the scrollbars that are shown.
  enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

  // Axis 0 is the horizontal one.
  Ref<Scrollbar> GetScrollbar(int axis) const { return _bars[axis].bar; }
  void SetScrollbar(int axis, Ref<Scrollbar> bar);

  float NormalizedPosition(int axis);
  void SetNormalizedPosition(int axis, float position);
  Vector2 NormalizedPoint() { return {NormalizedPosition(0), NormalizedPosition(1)}; }
  void SetNormalizedPoint(Vector2 position);
  void StopMovement() { velocity = Vector2(0); }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void Arrange(int axis) override;
  void Arranged() override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the view's own rectangle
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // about the seconds that springing back takes
  float rubberScale = 1;    // a factor on how far a drag pulls past an edge
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of its speed that is left after a second
  float scrollSensitivity = 1;      // units for a notch of the wheel
  ScrollbarVisibility horizontalScrollbarVisibility{}, verticalScrollbarVisibility{};
  float horizontalScrollbarSpacing = 0, verticalScrollbarSpacing = 0;
  Vector2 velocity{0};
  // With the normalized position, once in each frame in which something moved.
  Event<Vector2> onValueChanged;

 protected:
  // All that can be scrolled through along an axis, in the viewport's space.
  struct Range {
    float min, size;
    bool startsAtMax = false;  // where the normalized position is 0
  };

  // None when there is nothing to scroll through.
  virtual std::optional<Range> RangeOf(int axis) const = 0;
  // Whether more comes into the content beyond its lower or upper edge, which then holds nothing back.
  virtual bool ContinuesPast(int /*axis*/, bool /*atMax*/) const { return false; }
  // The content was scrolled. True when this has changed what it holds.
  virtual bool Scrolled() { return false; }
  // Whether the content is too short for the view although it could grow.
  virtual bool IsUnderfilled() const { return false; }

  void LateUpdate() override;
  void Disabled() override;
  void Destroyed() override { onValueChanged.Clear(); }

  RectTransform& ViewRect() const { return viewport ? *viewport : GetRectTransform(); }
  // In the viewport's space. Content that is smaller than the view counts as filling it.
  const Rect& ContentBounds() const { return _now.content; }
  void UpdateBounds();
  bool IsDragging() const { return _dragging; }
  // Moves the content in a way that a drag and its velocity take no notice of.
  void Shift(Vector2 offset);
  void ContentMoved();
  void RememberPlace();

 private:
  struct Place {
    Rect view, content;
    Vector2 position;

    bool operator==(const Place&) const = default;
  };
  struct Bar {
    Ref<Scrollbar> bar;
    Subscription listener;
  };

  bool Accepts(const PointerEventData& data) const;
  void EnsureLaidOut();
  void Coast(float seconds);
  void MoveContent(Vector2 position);
  Vector2 Uncovered(Vector2 move) const;
  Vector2 ClampingOffset(Vector2 move) const;
  float PositionIn(int axis) const;
  ScrollbarVisibility VisibilityOf(int axis) const;
  bool NeedsScrollbar(int axis) const;
  float ScrollbarRoom(int axis) const;
  void ShowScrollbars();
  void UpdateScrollbars();

  std::array<Bar, 2> _bars;
  Place _now, _previous;
  Vector2 _pointerStart, _contentStart;
  bool _dragging = false, _laidOut = false;
};

// A view of content that is all there. Its normalized position is (0, 0) at the bottom left.
class ScrollRect final : public ScrollView {
 private:
  std::optional<Range> RangeOf(int axis) const override {
    return Range{ContentBounds().Min()[axis], ContentBounds().Size()[axis]};
  }
};

// One step of a critically damped spring from `current` toward `target`, which it never passes.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float seconds);

}  // namespace quorlen
