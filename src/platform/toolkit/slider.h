#pragma once

#include <optional>

#include "platform/base/event.h"
#include "platform/toolkit/selectable.h"

namespace quorlen {

enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A control whose value is dragged along a line. Its moving parts run inside their parents' rectangles.
class TrackControl : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler,
                     public IMoveHandler {
 public:
  float GetValue() const { return Fit(_value); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  TrackDirection Direction() const { return _direction; }
  void SetDirection(TrackDirection direction) { Set(_direction, direction); }
  Ref<RectTransform> HandleRect() const { return _handle; }
  void SetHandleRect(Ref<RectTransform> handle) { Set(_handle, handle); }

  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnMove(AxisEventData& data) override;

  Event<float> onValueChanged;

 protected:
  // The nearest value that it can have.
  virtual float Fit(float value) const = 0;
  // What an arrow key adds.
  virtual float Step() const = 0;
  virtual void PlaceParts() = 0;

  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    if (IsAttached()) PlaceParts();
  }
  // Both in fractions of the track, from the end of the lowest value. The pointer's may lie outside 0 to 1.
  void Span(const Ref<RectTransform>& part, float from, float to) const;
  std::optional<float> PointerFraction(const Ref<RectTransform>& part, const PointerEventData& data) const;

 private:
  void Attached() override;
  void Destroyed() override { onValueChanged.Clear(); }
  int Axis() const { return _direction < TrackDirection::BottomToTop ? 0 : 1; }
  bool IsReversed() const { return static_cast<int>(_direction) % 2 == 1; }

  float _value = 0;
  TrackDirection _direction = TrackDirection::LeftToRight;
  Ref<RectTransform> _handle;
};

// A value in a range, shown by a fill and a handle. Without the handle and not interactable, it is a progress bar.
class Slider final : public TrackControl {
 public:
  float MinValue() const { return _min; }
  void SetMinValue(float min) { Set(_min, min); }
  float MaxValue() const { return _max; }
  void SetMaxValue(float max) { Set(_max, max); }
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole) { Set(_wholeNumbers, whole); }
  float NormalizedValue() const { return _max == _min ? 0 : Clamp01((GetValue() - _min) / (_max - _min)); }
  void SetNormalizedValue(float fraction) { SetValue(Lerp(_min, _max, fraction)); }

  Ref<RectTransform> FillRect() const { return _fill; }
  void SetFillRect(Ref<RectTransform> fill) { Set(_fill, fill); }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  float Fit(float value) const override;
  float Step() const override { return _wholeNumbers ? 1 : (_max - _min) / 10; }
  void PlaceParts() override;

  float _min = 0, _max = 1;
  bool _wholeNumbers = false;
  Ref<RectTransform> _fill;
};

// A value from 0 to 1, shown by a handle as long as the visible share of what it scrolls.
class Scrollbar final : public TrackControl {
 public:
  float Size() const { return _size; }
  void SetSize(float size) { Set(_size, Clamp01(size)); }

  // A press beside the handle brings the handle there.
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  float Fit(float value) const override { return Clamp01(value); }
  float Step() const override { return 0.1f; }
  void PlaceParts() override { Span(HandleRect(), HandleStart(), HandleStart() + _size); }
  float HandleStart() const { return GetValue() * (1 - _size); }

  float _size = 0.2f;
  float _grip = 0;  // from the handle's start to the pointer
};

}  // namespace quorlen
