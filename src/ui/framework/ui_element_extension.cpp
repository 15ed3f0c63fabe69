#include "ui/framework/ui_element_extension.h"

#include <algorithm>

#include "ui/framework/ui_handlers.h"
#include "ui/framework/utilitys.h"

namespace quorlen {
namespace {

// Runs every handler's routine side by side, and ends with the slowest.
template <class Handler>
Routine Animate(Ref<UIElement> element, std::vector<Ref<Handler>> handlers, Routine (Handler::*animation)(UIElement&)) {
  struct Running {
    ~Running() { std::ranges::for_each(routines, Utilitys::StopCoroutine); }
    std::vector<RoutineHandle> routines;
  } running;
  Utilitys::ForAction(handlers, [&](Handler& handler) {
    if (!element) return;
    if (Routine routine = (handler.*animation)(*element))
      running.routines.push_back(Utilitys::StartCoroutine(std::move(routine)));
  });
  if (!handlers.empty()) co_await NextFrame();
  co_await Utilitys::ForWaitCoroutines(running.routines);
}

}  // namespace

Routine UIElementHandlers::Show(Ref<UIElement> element, Action callback) {
  if (!element) co_return;
  const auto handlers = element->Owner().GetComponentsInChildren<IUIElementShowHandler>(true);
  Utilitys::ForAction(handlers, [&](auto& handler) { handler.OnStartShow(*element); });
  element->Owner().SetActive(true);
  co_await Animate(element, handlers, &IUIElementShowHandler::OnShowing);
  if (callback) callback();
}

Routine UIElementHandlers::Hide(Ref<UIElement> element, Action callback) {
  if (!element) co_return;
  const auto handlers = element->Owner().GetComponentsInChildren<IUIElementHideHandler>(true);
  Utilitys::ForAction(handlers, [&](auto& handler) { handler.OnStartHide(*element); });
  co_await Animate(element, handlers, &IUIElementHideHandler::OnHideing);
  if (element) element->Owner().SetActive(false);
  if (callback) callback();
}

RoutineHandle UIElementExtension::Show(Ref<UIElement> element, Action callback) {
  return Utilitys::StartCoroutine(UIElementHandlers::Show(std::move(element), std::move(callback)));
}

RoutineHandle UIElementExtension::Hide(Ref<UIElement> element, Action callback) {
  return Utilitys::StartCoroutine(UIElementHandlers::Hide(std::move(element), std::move(callback)));
}

}  // namespace quorlen
