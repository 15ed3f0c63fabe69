/*
 * Holds an on/off state and shows it through the alpha of a check mark. Clicks and submits both go
 * through SetIsOn, which tells the listeners only when the state changes.
 */
#include "platform/toolkit/toggle.h"

namespace quorlen {

void Toggle::SetIsOn(bool isOn) {
  if (_isOn == isOn) return;
  SetIsOnWithoutNotify(isOn);
  onValueChanged.RaiseLogged(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
  _isOn = isOn;
  if (_checkMark) _checkMark->SetTint({1, 1, 1, isOn ? 1.f : 0.f});
}

void Toggle::SetCheckMark(Ref<Graphic> graphic) {
  _checkMark = std::move(graphic);
  // Gives the new mark the present state.
  SetIsOnWithoutNotify(_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (Accepts(data)) SetIsOn(!_isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace quorlen
