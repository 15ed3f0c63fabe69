/*
 * Provides the controllers and elements that size objects from their content and place children in
 * lines or grids. A group's Measure reports what its members need together, and its Arrange
 * divides the room it was actually given by the same figures. Widths must be arranged before
 * heights are measured, since a flexible grid derives its number of rows from its width.
 */
#include "platform/toolkit/layout_groups.h"

#include <algorithm>

namespace quorlen {

void LayoutBehaviour::SetDirty() {
  if (IsAttached()) Layout::MarkDirty(GetRectTransform());
}

LayoutSizes LayoutElement::Measure(int axis) {
  return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                   : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
}

void ContentSizeFitter::Arrange(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  const LayoutSizes sizes = Layout::Measure(GetRectTransform(), axis);
  GetRectTransform().SetSize(axis, mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

std::vector<Ref<RectTransform>> LayoutGroup::Members() const {
  std::vector<Ref<RectTransform>> members;
  members.reserve(GetTransform().Children().size());
  for (Transform* child : GetTransform().Children()) {
    if (!RectTransform::Of(child) || !child->Owner().IsActiveInHierarchy()) continue;
    const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
    // An element's wish to be ignored counts only while it is enabled; a disabled one leaves the
    // child in the layout.
    if (!element || !element->IsEnabled() || !element->ignoreLayout) members.emplace_back(RectTransform::Of(child));
  }
  return members;
}

float LayoutGroup::StartOffset(int axis, float size) const {
  // Padding starts at x on the left and at w above. With 100 of room, content of 40 and centred
  // alignment, the content starts 30 after the padding.
  return (axis == 0 ? padding.x : padding.w) + (Room(axis) - size) * AlignmentShare(childAlignment, axis);
}

LayoutSizes LineLayoutGroup::SizesOf(const RectTransform& child, int axis) const {
  const float own = child.SizeDelta()[axis];
  // A child whose size is not controlled reports its present size as both minimum and preferred,
  // so shrinking and growing leave its share alone.
  LayoutSizes sizes = Controls(axis) ? Layout::Measure(child, axis) : LayoutSizes{own, own, 0};
  if (axis == 0 ? childForceExpandWidth : childForceExpandHeight) sizes.flexible = std::max(sizes.flexible, 1.f);
  return sizes;
}

LayoutSizes LineLayoutGroup::Measure(int axis) {
  const std::vector<Ref<RectTransform>> members = Members();
  const auto join = [&](float& total, float size) { total = axis == _lineAxis ? total + size : std::max(total, size); };
  LayoutSizes total{0, 0, 0};
  for (const Ref<RectTransform>& member : members) {
    const LayoutSizes sizes = SizesOf(*member, axis);
    join(total.min, sizes.min);
    join(total.preferred, sizes.preferred);
    join(total.flexible, sizes.flexible);
  }
  // Three members have two gaps, so a spacing of 10 adds 20. The test for none keeps the unsigned
  // `size() - 1` from wrapping around.
  const float fixed = Padding(axis) + (axis == _lineAxis && !members.empty() ? spacing * (members.size() - 1) : 0);
  return {total.min + fixed, total.preferred + fixed, total.flexible};
}

void LineLayoutGroup::Arrange(int axis) {
  const auto place = [&](RectTransform& member, float inset, float room) {
    const float size = Controls(axis) ? room : member.SizeDelta()[axis];
    member.SetInsetAndSize(axis, inset + (room - size) * AlignmentShare(childAlignment, axis), size);
  };
  if (axis != _lineAxis) {
    for (const Ref<RectTransform>& member : Members()) {
      const LayoutSizes sizes = SizesOf(*member, axis);
      // Across the line, a flexible child fills the room and others stop at their preferred size.
      // The minimum wins over both, so a child may stick out of a group that is too small.
      const float room = std::max(sizes.min, sizes.flexible > 0 ? Room(axis) : std::min(Room(axis), sizes.preferred));
      place(*member, StartOffset(axis, room), room);
    }
    return;
  }

  // Every child gets its minimum, then all grow evenly toward their preferred sizes, and the rest goes by weight.
  const LayoutSizes total = Measure(axis);
  // Padding is added back because the totals from Measure include it. Take two children with
  // minimum 50, preferred 80 and weights 1 and 3, without padding or spacing: a length of 130
  // gives growth 0.5 and 65 each, while 200 leaves 40 spare and gives 90 and 110.
  const float length = Room(axis) + Padding(axis);
  const float growth = total.preferred > total.min ? Clamp01((length - total.min) / (total.preferred - total.min)) : 0;
  const float spare = std::max(0.f, length - total.preferred);
  // Weights use up the spare room, so alignment shifts the line only when no child has one.
  float inset = StartOffset(axis, Room(axis) - (total.flexible > 0 ? 0 : spare));
  for (const Ref<RectTransform>& member : Members()) {
    const LayoutSizes sizes = SizesOf(*member, axis);
    const float room =
        Lerp(sizes.min, sizes.preferred, growth) + (total.flexible > 0 ? spare * sizes.flexible / total.flexible : 0);
    place(*member, inset, room);
    inset += room + spacing;
  }
}

glm::ivec2 GridLayoutGroup::Cells(int count) const {
  // The last cell needs no gap after it, so one spacing is added to the room: 320 with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The small extra absorbs rounding errors.
  const int fitting = ToInt((Room(0) + spacing.x + 0.001f) / (cellSize + spacing).x);
  const int perLine = std::clamp(constraint == Constraint::Flexible ? fitting : constraintCount, 1, 1 << 20);
  // Rounds up: seven cells at three per line need (7 + 2) / 3 = 3 lines. The lower limit of 1
  // above keeps this division valid.
  const int lines = (count + perLine - 1) / perLine;
  if (constraint == Constraint::FixedRowCount) return {lines, perLine};
  return {constraint == Constraint::Flexible ? std::clamp(count, 1, perLine) : perLine, lines};
}

LayoutSizes GridLayoutGroup::Measure(int axis) {
  const float size = Padding(axis) + Length(axis, Cells(static_cast<int>(Members().size()))[axis]);
  // A flexible grid can wrap down to one column, so its minimum width is a single cell.
  return {axis == 0 && constraint == Constraint::Flexible ? Padding(0) + cellSize.x : size, size};
}

void GridLayoutGroup::Arrange(int axis) {
  const std::vector<Ref<RectTransform>> members = Members();
  const int count = static_cast<int>(members.size());
  const glm::ivec2 cells = Cells(count);
  const float start = StartOffset(axis, Length(axis, cells[axis]));
  const int lineAxis = constraint == Constraint::FixedRowCount ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    // With three fixed rows the cells run downward first: index 4 lands in row 4 % 3 = 1 and
    // column 4 / 3 = 1.
    const int cell = axis == lineAxis ? i % cells[lineAxis] : i / cells[lineAxis];
    members[i]->SetInsetAndSize(axis, start + cell * (cellSize + spacing)[axis], cellSize[axis]);
  }
}

}  // namespace quorlen
