#pragma once

#include "platform/engine/routine.h"
#include "ui/framework/ui_element.h"

namespace quorlen {

// The show and hide sequences. Stopping one stops its handlers' routines too.
class UIElementHandlers {
 public:
  static Routine Show(Ref<UIElement> element, Action callback);
  static Routine Hide(Ref<UIElement> element, Action callback);
};

// Switches an element on before its show handlers' animations, or off after its hide handlers', and then calls back.
// Without handlers all of it happens inside the call. For an element that is not alive nothing happens at all.
class UIElementExtension {
 public:
  static RoutineHandle Show(Ref<UIElement> element, Action callback);
  static RoutineHandle Hide(Ref<UIElement> element, Action callback);
};

}  // namespace quorlen
