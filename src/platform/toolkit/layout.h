#pragma once

#include <cstdint>

#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// Where content lies in a rectangle that is larger.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The share of the spare room that goes to the left (x) or above (y).
inline float AlignmentShare(Alignment alignment, int axis) {
  return (axis == 0 ? static_cast<int>(alignment) % 3 : static_cast<int>(alignment) / 3) * 0.5f;
}

// What something asks for along one axis. A negative value leaves it to others. `flexible` is its weight when spare
// room is shared out.
struct LayoutSizes {
  float min = -1, preferred = -1, flexible = -1;
};

// A component with wishes for its object's size. Widths are final by the time heights are asked for.
struct ILayoutElement {
  virtual LayoutSizes Measure(int axis) = 0;
  // The highest on an object holds.
  virtual int LayoutPriority() const { return 0; }
};

// A component that sizes or places its own rectangle, or those of its children.
struct ILayoutController {
  virtual void Arrange(int axis) = 0;
  // Both axes are done, here and below.
  virtual void Arranged() {}
};

// Runs the controllers, from the top down: all widths and then all heights.
class Layout {
 public:
  // Of the enabled elements of an object together. Nothing is negative, and `preferred` is at least `min`.
  static LayoutSizes Measure(const RectTransform& rect, int axis);
  static float PreferredSize(const RectTransform& rect, int axis) { return Measure(rect, axis).preferred; }

  // Queues the layout that this rectangle takes part in, for the end of the frame.
  static void MarkDirty(RectTransform& rect);
  static void RebuildQueued();
  static void RebuildNow(RectTransform& rect);
  static bool IsRebuilding();
  // How many layouts have been rebuilt.
  static int64_t RebuildCount();
};

}  // namespace quorlen
