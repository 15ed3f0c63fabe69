/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbar or code. Input moves the
 * content's anchored position, mostly through `MoveContent`, and `ContentMoved` then measures
 * again and corrects the edges. `UpdateBounds` fills `_now`, on which the edge and position sums
 * rest, so it has to run before them. Once a frame `LateUpdate` settles layout, coasts or tracks
 * the drag's velocity, and compares `_now` with `_previous` to decide whether to update the
 * scrollbars and raise `onValueChanged`.
 */
#include "platform/toolkit/scroll_view.h"

#include <cmath>

#include "platform/engine/clock.h"

namespace quorlen {
namespace {

// Less than this is rounding, not a distance.
constexpr float kSlack = 0.01f;

// How much of a pull past the edge the content follows.
float RubberDelta(float pull, float viewSize) {
  // Approaches the view's size without reaching it: in a view of 200, a pull of 100 gives about
  // 43. The result has the sign of the pull.
  return viewSize > 0 ? std::copysign((1 - 1 / (std::abs(pull) * 0.55f / viewSize + 1)) * viewSize, pull) : 0;
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float seconds) {
  // The exact motion of a critically damped spring, so the step length does not alter the path.
  // From distance 100 at rest, with smooth time 0.1, a step of 0.05 leaves 200 / e, about 73.6.
  const float rate = 2 / std::max(0.0001f, smoothTime), decay = std::exp(-rate * seconds);
  const float distance = current - target, drift = (velocity + rate * distance) * seconds;
  const float left = (distance + drift) * decay;
  // A change of sign means the target was passed. The negated test also catches NaN, which then
  // ends at the target.
  const bool arrived = !(left * distance >= 0);
  velocity = arrived ? 0 : (velocity - rate * drift) * decay;
  return arrived ? target : target + left;
}

void ScrollView::SetScrollbar(int axis, Ref<Scrollbar> bar) {
  _bars[axis] = {bar};
  if (bar) {
    // The listener checks its reference, since the bar may outlast this view.
    _bars[axis].listener = bar->onValueChanged.Subscribe([self = Ref(this), axis](float value) {
      if (self && self->IsActiveAndEnabled()) self->SetNormalizedPosition(axis, value);
    });
  }
  SetDirty();
}

void ScrollView::Disabled() {
  // After the next enabling, `Arranged` takes the place it finds as the new starting point.
  _laidOut = _dragging = false;
  StopMovement();
  SetDirty();
}

bool ScrollView::Accepts(const PointerEventData& data) const {
  return data.button == PointerButton::Left && IsActiveAndEnabled() && content;
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& data) {
  if (Accepts(data)) StopMovement();
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
  if (!Accepts(data)) return;
  UpdateBounds();
  _pointerStart = ViewRect().ScreenToLocal(data.position, data.PressEventCamera()).value_or(Vector2(0));
  _contentStart = content->AnchoredPosition();
  _dragging = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
  if (!Accepts(data) || !_dragging) return;
  const std::optional<Vector2> pointer = ViewRect().ScreenToLocal(data.position, data.PressEventCamera());
  if (!pointer) return;
  UpdateBounds();
  // Counted from the start of the drag, not from the last event, so the rubber resistance does not
  // add up.
  Vector2 position = _contentStart + *pointer - _pointerStart;
  const Vector2 offset = ClampingOffset(position - content->AnchoredPosition());
  // First the whole overshoot is taken back; an elastic view then returns a part of it. Pulled 100
  // too far in a view of 200, the content stays about 43 times `rubberScale` past the edge.
  position += offset;
  for (int axis = 0; axis < 2 && movementType == MovementType::Elastic; ++axis) {
    position[axis] -= RubberDelta(offset[axis], _now.view.Size()[axis]) * rubberScale;
  }
  MoveContent(position);
}

void ScrollView::OnEndDrag(PointerEventData& data) {
  // Tests the button alone, so that a drag also ends when the view is disabled or has lost its
  // content.
  if (data.button == PointerButton::Left) _dragging = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
  if (!Accepts(data)) return;
  EnsureLaidOut();
  UpdateBounds();
  Vector2 move(data.scrollDelta.x, -data.scrollDelta.y);
  // With one scrolling axis, the stronger wheel direction drives it, whichever that is.
  // `MoveContent` drops the other component.
  if (horizontal != vertical) move = Vector2(std::abs(move.x) > std::abs(move.y) ? move.x : move.y);
  move *= scrollSensitivity;
  if (movementType == MovementType::Clamped) move += ClampingOffset(move);
  if (content) MoveContent(content->AnchoredPosition() + move);
}

void ScrollView::MoveContent(Vector2 position) {
  const Vector2 current = content->AnchoredPosition();
  // An axis that may not scroll keeps its present position.
  position = {horizontal ? position.x : current.x, vertical ? position.y : current.y};
  if (position == current || !IsFinite(position)) return;
  content->SetAnchoredPosition(position);
  ContentMoved();
}

void ScrollView::ContentMoved() {
  // Queued layout has to be finished before the bounds are measured, or they would be those of the
  // old content.
  if (Scrolled()) Layout::RebuildQueued();
  UpdateBounds();
  // The move may have brought an edge to light, and passed it.
  if (movementType != MovementType::Clamped || ClampingOffset(Vector2(0)) == Vector2(0)) return;
  content->SetAnchoredPosition(content->AnchoredPosition() + ClampingOffset(Vector2(0)));
  if (Scrolled()) Layout::RebuildQueued();
  UpdateBounds();
}

void ScrollView::Shift(Vector2 offset) {
  content->SetAnchoredPosition(content->AnchoredPosition() + offset);
  // The remembered position and the drag's start move along, so the shift shows neither as
  // velocity nor as a jump in the next `OnDrag`.
  _previous.position += offset;
  _contentStart += offset;
}

void ScrollView::UpdateBounds() {
  _now.view = ViewRect().GetRect();
  if (!content) return;
  const Rect bounds = content->BoundsIn(ViewRect());
  // Content smaller than the view counts as being as large, with the extra split by the pivot. At
  // height 60 in a view of 100, a pivot y of 1 adds all 40 below and keeps the top edge.
  const Vector2 lacking = glm::max(_now.view.Size() - bounds.Size(), Vector2(0));
  const Vector2 min = bounds.Min() - lacking * content->Pivot();
  _now.content = RectBetween(min, min + bounds.Size() + lacking);
  _now.position = content->AnchoredPosition();
}

// What the content would have to move, after `move`, to cover the view.
Vector2 ScrollView::Uncovered(Vector2 move) const {
  Vector2 offset(0);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float belowMin = (_now.content.Min() + move - _now.view.Min())[axis];
    const float aboveMax = (_now.view.Max() - _now.content.Max() - move)[axis];
    // With a view from 0 to 100, content from 30 to 200 has to move by -30. As it is at least as
    // large as the view, only one side can lie open.
    offset[axis] = belowMin > kSlack ? -belowMin : aboveMax > kSlack ? aboveMax : 0;
  }
  return offset;
}

// The part of that which its edges insist on.
Vector2 ScrollView::ClampingOffset(Vector2 move) const {
  Vector2 offset = movementType == MovementType::Unrestricted ? Vector2(0) : Uncovered(move);
  for (int axis = 0; axis < 2; ++axis) {
    // A positive offset means a gap at the upper end. An end that the content continues past does
    // not hold it back.
    if (offset[axis] != 0 && ContinuesPast(axis, offset[axis] > 0)) offset[axis] = 0;
  }
  return offset;
}

void ScrollView::EnsureLaidOut() {
  // Not during a rebuild, which would otherwise start another inside itself.
  if (!_laidOut && !Layout::IsRebuilding()) Canvas::ForceUpdateCanvases();
}

void ScrollView::LateUpdate() {
  if (!content) return;
  EnsureLaidOut();
  Layout::RebuildQueued();
  UpdateBounds();
  ShowScrollbars();
  if (!content) return;
  // A gap that the edges do not insist on is left for `ContentMoved` to deal with.
  if (Uncovered(Vector2(0)) != ClampingOffset(Vector2(0)) || IsUnderfilled()) ContentMoved();
  const float seconds = Time::UnscaledDelta();
  if (!IsFinite(velocity)) StopMovement();
  if (!_dragging) {
    Coast(seconds);
  } else if (inertia && seconds > 0) {
    // Blended over several frames, so that one uneven frame does not set the speed after release.
    // A move of 20 in 0.02 seconds counts as 1000, with weight 0.2.
    velocity = Lerp(velocity, (content->AnchoredPosition() - _previous.position) / seconds, 10 * seconds);
  }
  if (_now == _previous) return;
  UpdateScrollbars();
  // Before the event, so that a move made by a handler is noticed in the next frame.
  RememberPlace();
  onValueChanged.RaiseLogged({PositionIn(0), PositionIn(1)});
}

void ScrollView::Coast(float seconds) {
  const Vector2 offset = ClampingOffset(Vector2(0));
  if (offset == Vector2(0) && velocity == Vector2(0)) return;
  const Vector2 start = content->AnchoredPosition();
  Vector2 position = start;
  for (int axis = 0; axis < 2; ++axis) {
    if (movementType == MovementType::Elastic && offset[axis] != 0) {
      const float edge = start[axis] + offset[axis];
      position[axis] = SmoothDamp(start[axis], edge, velocity[axis], elasticity, seconds);
      // Damping only creeps towards the edge, so the last 0.02 is skipped and the motion ends.
      if (std::abs(position[axis] - edge) > 2 * kSlack) continue;
      position[axis] = edge;
      velocity[axis] = 0;
    } else {
      // The power makes slowing independent of the frame rate: at a rate of 0.25, half a second
      // halves the velocity.
      velocity[axis] = inertia ? velocity[axis] * std::pow(decelerationRate, seconds) : 0;
      if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
      position[axis] += velocity[axis] * seconds;
    }
  }
  // `ClampingOffset` expects a move from the measured position, not a position.
  if (movementType == MovementType::Clamped) position += ClampingOffset(position - start);
  MoveContent(position);
}

void ScrollView::RememberPlace() {
  UpdateBounds();
  _previous = _now;
}

float ScrollView::PositionIn(int axis) const {
  const std::optional<Range> range = RangeOf(axis);
  if (!range) return 0.5f;
  // With a view from 0 to 100 and a range from -50 to 250, 200 are hidden. Counted from the lower
  // end 50 have passed, which is 0.25; from the upper end 150, which is 0.75.
  const float passed =
      range->startsAtMax ? range->min + range->size - _now.view.Max()[axis] : _now.view.Min()[axis] - range->min;
  const float hidden = range->size - _now.view.Size()[axis];
  return hidden > kSlack ? passed / hidden : passed > kSlack ? 1 : 0;
}

float ScrollView::NormalizedPosition(int axis) {
  UpdateBounds();
  return PositionIn(axis);
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
  EnsureLaidOut();
  UpdateBounds();
  const std::optional<Range> range = RangeOf(axis);
  if (!content || !range) return;
  const float passed = position * std::max(0.f, range->size - _now.view.Size()[axis]);
  // The reverse of `PositionIn`: finds where the range would have to begin, then moves the content
  // by the difference.
  const float min = range->startsAtMax ? _now.view.Max()[axis] + passed - range->size : _now.view.Min()[axis] - passed;
  Vector2 move(0);
  move[axis] = min - range->min;
  if (!IsFinite(move) || std::abs(move[axis]) <= kSlack) return;
  // Bypasses `MoveContent`, so this also works on an axis that input may not scroll.
  content->SetAnchoredPosition(content->AnchoredPosition() + move);
  velocity[axis] = 0;
  ContentMoved();
}

void ScrollView::SetNormalizedPoint(Vector2 position) {
  // The second axis is measured again after the first has moved.
  for (int axis = 0; axis < 2; ++axis) SetNormalizedPosition(axis, position[axis]);
}

ScrollView::ScrollbarVisibility ScrollView::VisibilityOf(int axis) const {
  return axis == 0 ? horizontalScrollbarVisibility : verticalScrollbarVisibility;
}

bool ScrollView::NeedsScrollbar(int axis) const { return (_now.content.Size() - _now.view.Size())[axis] > kSlack; }

// What the viewport gives up, across `axis`, for that axis's scrollbar.
float ScrollView::ScrollbarRoom(int axis) const {
  const Ref<Scrollbar>& bar = _bars[axis].bar;
  if (!bar || VisibilityOf(axis) != ScrollbarVisibility::AutoHideAndExpandViewport || !NeedsScrollbar(axis)) return 0;
  // A bar takes room across its own direction: the horizontal one costs height.
  return bar->GetRectTransform().GetRect().Size()[1 - axis] +
         (axis == 0 ? horizontalScrollbarSpacing : verticalScrollbarSpacing);
}

void ScrollView::ShowScrollbars() {
  for (int axis = 0; axis < 2; ++axis) {
    const bool shown = VisibilityOf(axis) == ScrollbarVisibility::Permanent || NeedsScrollbar(axis);
    if (!_bars[axis].bar || _bars[axis].bar->Owner().IsActiveSelf() == shown) continue;
    _bars[axis].bar->Owner().SetActive(shown);
    SetDirty();
  }
}

void ScrollView::UpdateScrollbars() {
  const Vector2 offset = ClampingOffset(Vector2(0));
  for (int axis = 0; axis < 2; ++axis) {
    const Ref<Scrollbar>& bar = _bars[axis].bar;
    if (!bar) continue;
    const std::optional<Range> range = RangeOf(axis);
    // The handle shrinks while content is pulled past an edge: view 200, range 1000 and a pull of
    // 50 give 0.15, not 0.2.
    bar->SetSize(range && range->size > 0 ? (_now.view.Size()[axis] - std::abs(offset[axis])) / range->size : 1);
    // A notification would come back through the listener of `SetScrollbar` and move the content.
    bar->SetValueWithoutNotify(PositionIn(axis));
  }
}

// The scrollbars lie at the bottom and on the right.
void ScrollView::Arrange(int axis) {
  const auto expands = [&](int at) {
    return _bars[at].bar && VisibilityOf(at) == ScrollbarVisibility::AutoHideAndExpandViewport;
  };
  if (!viewport || viewport->Parent() != &GetTransform() || !(expands(0) || expands(1))) return;
  UpdateBounds();
  // The vertical bar takes width and the horizontal one height.
  const Vector2 room(ScrollbarRoom(1), ScrollbarRoom(0));
  // The first pass sets the viewport on both axes; the second places the bars, each shortened by
  // the other's room so that they do not meet in the corner.
  if (axis == 0) {
    viewport->Anchor({0, 0}, {1, 1}, {0, room.y}, {-room.x, 0});
    return;
  }
  if (expands(0)) {
    RectTransform& bar = _bars[0].bar->GetRectTransform();
    bar.Anchor({0, 0}, {1, 0}, {0, 0}, {-room.x, bar.GetRect().height});
  }
  if (expands(1)) {
    RectTransform& bar = _bars[1].bar->GetRectTransform();
    bar.Anchor({1, 0}, {1, 1}, {-bar.GetRect().width, room.y}, {0, 0});
  }
}

void ScrollView::Arranged() {
  UpdateBounds();
  UpdateScrollbars();
  // The first layout is remembered as it is, so it does not by itself count as a scroll.
  if (!std::exchange(_laidOut, true)) RememberPlace();
}

}  // namespace quorlen
