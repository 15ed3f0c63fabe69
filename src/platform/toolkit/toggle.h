#pragma once

#include "platform/base/event.h"
#include "platform/toolkit/selectable.h"

namespace quorlen {

// A control that a click switches on and off.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool isOn);
  void SetIsOnWithoutNotify(bool isOn);

  // Shown while it is on.
  Ref<Graphic> CheckMark() const { return _checkMark; }
  void SetCheckMark(Ref<Graphic> graphic);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

  Event<bool> onValueChanged;

 private:
  void Destroyed() override { onValueChanged.Clear(); }

  Ref<Graphic> _checkMark;
  bool _isOn = false;
};

}  // namespace quorlen
