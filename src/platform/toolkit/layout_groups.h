#pragma once

#include <vector>

#include "platform/toolkit/layout.h"
#include "platform/toolkit/ui_behaviour.h"

namespace quorlen {

// A behaviour whose settings take part in layout. After assigning one from C++, call `SetDirty`.
class LayoutBehaviour : public UIBehaviour {
 public:
  void SetDirty();

 protected:
  void Enabled() override { SetDirty(); }
  void Disabled() override { SetDirty(); }
  void ParentChanged() override { SetDirty(); }
};

// States sizes for its object, over those of its image or text.
class LayoutElement final : public LayoutBehaviour, public ILayoutElement {
 public:
  LayoutSizes Measure(int axis) override;
  int LayoutPriority() const override { return 1; }

  float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
  float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
  bool ignoreLayout = false;
};

// Gives its object the size that the object's elements ask for.
class ContentSizeFitter final : public LayoutBehaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  void Arrange(int axis) override;

  FitMode horizontalFit = FitMode::Unconstrained, verticalFit = FitMode::Unconstrained;
};

// Places its active children.
class LayoutGroup : public LayoutBehaviour, public ILayoutElement, public ILayoutController {
 public:
  Vector4 padding{0};  // left, bottom, right, top
  Alignment childAlignment = Alignment::UpperLeft;

 protected:
  // Those that take part, as they are now.
  std::vector<Ref<RectTransform>> Members() const;
  float Padding(int axis) const { return padding[axis] + padding[axis + 2]; }
  float Room(int axis) const { return GetRectTransform().GetRect().Size()[axis] - Padding(axis); }
  // From the left or top edge, for content of that size.
  float StartOffset(int axis, float size) const;

 private:
  void ChildrenChanged() override { SetDirty(); }
};

// One row or one column.
class LineLayoutGroup : public LayoutGroup {
 public:
  LayoutSizes Measure(int axis) override;
  void Arrange(int axis) override;

  float spacing = 0;
  // Whether it sizes its children as their elements ask, or leaves them their sizes.
  bool childControlWidth = true, childControlHeight = true;
  // Whether every child takes a share of spare room.
  bool childForceExpandWidth = false, childForceExpandHeight = false;

 protected:
  explicit LineLayoutGroup(int axis) : _lineAxis(axis) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  LayoutSizes SizesOf(const RectTransform& child, int axis) const;

  int _lineAxis;
};

class HorizontalLayoutGroup final : public LineLayoutGroup {
 public:
  HorizontalLayoutGroup() : LineLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LineLayoutGroup {
 public:
  VerticalLayoutGroup() : LineLayoutGroup(1) {}
};

// Cells of one size, from the top left. They fill rows, or columns where the row count is fixed.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  LayoutSizes Measure(int axis) override;
  void Arrange(int axis) override;

  Vector2 cellSize{100}, spacing{0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

 private:
  glm::ivec2 Cells(int count) const;
  float Length(int axis, int cells) const { return cells > 0 ? cells * (cellSize + spacing)[axis] - spacing[axis] : 0; }
};

}  // namespace quorlen
