/*
 * Keeps the tint of a control's graphic in step with its state. The pointer handlers only change
 * flags and then call UpdateTint, which works the colour out afresh from the flags and from
 * whether the control can be used.
 */
#include "platform/toolkit/selectable.h"

#include "platform/toolkit/canvas_group.h"
#include "platform/toolkit/event_system.h"

namespace quorlen {

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return IsActiveAndEnabled() && _interactable && CanvasGroup::EffectAt(GetTransform()).interactable;
}

// The old graphic goes back to white first, since UpdateTint reaches only the current one and
// would leave the tint on it.
void Selectable::SetTargetGraphic(Ref<Graphic> graphic) {
  if (const Ref<Graphic> old = IsAttached() ? TargetGraphic() : nullptr) old->SetTint(kWhite);
  _targetGraphic = std::move(graphic);
  UpdateTint();
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::Current()) system->SetSelected(&Owner());
}

void Selectable::UpdateTint() {
  const Ref<Graphic> graphic = IsAttached() ? TargetGraphic() : nullptr;
  if (!graphic) return;
  Color tint = _pressed ? _pressedColor : _hovered ? _highlightedColor : kWhite;
  // This outranks pressed and hovered. A control that is not active and enabled skips it, so it is
  // not greyed.
  if (IsActiveAndEnabled() && !IsInteractable()) tint = _disabledColor;
  graphic->SetTint(tint);
}

void Selectable::Disabled() {
  _hovered = _pressed = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _hovered = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _hovered = false;
  UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!Accepts(data)) return;
  _pressed = true;
  UpdateTint();
  Select();
}

// Unlike a press, a release does not ask IsInteractable, so a control that was switched off while
// held still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  _pressed = false;
  UpdateTint();
}

}  // namespace quorlen
