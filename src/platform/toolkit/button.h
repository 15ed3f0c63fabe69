#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/toolkit/selectable.h"

namespace quorlen {

// A control that is clicked.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  // How a template wires a click: a message to the components of an object.
  struct Message {
    Ref<SceneObject> target;
    std::string message;
    std::string argument;
  };

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

  Event<> onClick;
  std::vector<Message> clickMessages;

 private:
  void Destroyed() override { onClick.Clear(); }
  void Click();
};

}  // namespace quorlen
