/*
 * Turns an accepted pointer click or a submit into the wired messages first and then `onClick`.
 */
#include "platform/toolkit/button.h"

#include "platform/script/value.h"

namespace quorlen {

void Button::OnPointerClick(PointerEventData& data) {
  if (Accepts(data)) Click();
}

void Button::OnSubmit(BaseEventData&) {
  if (IsInteractable()) Click();
}

void Button::Click() {
  // Walks a copy, because a receiver may change `clickMessages`.
  for (const Message& click : std::vector(clickMessages)) {
    if (click.target && !click.target->SendMessage(click.message, Value(click.argument))) {
      Log::Error("Nothing on \"{}\" takes the message \"{}\"", click.target->Name(), click.message);
    }
  }
  onClick.RaiseLogged();
}

}  // namespace quorlen
