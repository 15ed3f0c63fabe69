/*
 * Turns presses, drags and arrow keys into a value along a track, and the value into anchors for
 * the parts that show it. A pointer becomes a fraction of the track, the slider or scrollbar maps
 * that to a value, and SetValue stores it, places the parts and then tells the listeners.
 */
#include "platform/toolkit/slider.h"

#include <cmath>

namespace quorlen {

// Set places nothing while the control is detached, so values given before this point show up
// here.
void TrackControl::Attached() {
  Selectable::Attached();
  PlaceParts();
}

void TrackControl::SetValue(float value) {
  // Fitted values are compared, so dragging on past an end raises no event.
  const float before = GetValue();
  SetValueWithoutNotify(value);
  if (GetValue() != before) onValueChanged.RaiseLogged(GetValue());
}

// A file may give the value before the range.
void TrackControl::SetValueWithoutNotify(float value) { Set(_value, IsAttached() ? Fit(value) : value); }

void TrackControl::OnMove(AxisEventData& data) {
  if (IsInteractable()) SetValue(GetValue() + data.moveVector[Axis()] * (IsReversed() ? -Step() : Step()));
}

void TrackControl::Span(const Ref<RectTransform>& part, float from, float to) const {
  if (!part) return;
  // Across the track the part keeps the full 0 to 1. Reversed, a span from 0 to 0.3 becomes 0.7 to
  // 1.
  Vector2 min(0), max(1);
  min[Axis()] = IsReversed() ? 1 - to : from;
  max[Axis()] = IsReversed() ? 1 - from : to;
  part->SetAnchorMin(min);
  if (part) part->SetAnchorMax(max);
}

std::optional<float> TrackControl::PointerFraction(const Ref<RectTransform>& part, const PointerEventData& data) const {
  const RectTransform* track = part ? RectTransform::Of(part->Parent()) : nullptr;
  if (!track || !Accepts(data) || !(track->GetRect().Size()[Axis()] > 0)) return std::nullopt;
  const std::optional<Vector2> point = track->ScreenToLocal(data.position, data.PressEventCamera());
  if (!point) return std::nullopt;
  const float fraction = (*point - track->GetRect().Min())[Axis()] / track->GetRect().Size()[Axis()];
  return IsReversed() ? 1 - fraction : fraction;
}

float Slider::Fit(float value) const { return Clamp(_wholeNumbers ? std::round(value) : value, _min, _max); }

void Slider::PlaceParts() {
  Span(_fill, 0, NormalizedValue());
  Span(HandleRect(), NormalizedValue(), NormalizedValue());
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  OnDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (const auto fraction = PointerFraction(HandleRect() ? HandleRect() : _fill, data)) SetNormalizedValue(*fraction);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  const std::optional<float> fraction = PointerFraction(HandleRect(), data);
  if (!fraction) return;
  const bool onHandle = HandleRect()->ContainsScreenPoint(data.position, data.PressEventCamera());
  // On the handle the grip keeps it from jumping to the pointer; beside it, half the size centres
  // it there. With size 0.2, a press at 0.5 gives (0.5 - 0.1) / 0.8 = 0.5, and the handle spans
  // 0.4 to 0.6.
  _grip = onHandle ? *fraction - HandleStart() : _size / 2;
  if (!onHandle) OnDrag(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
  const std::optional<float> fraction = PointerFraction(HandleRect(), data);
  // At size 1 the handle fills the track and the divisor would be 0.
  if (fraction && _size < 1) SetValue((*fraction - _grip) / (1 - _size));
}

}  // namespace quorlen
