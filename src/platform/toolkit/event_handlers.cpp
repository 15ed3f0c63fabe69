/*
 * Delivers UI events through a table that has three functions for each kind: whether a component
 * handles it, whether the data has the right type, and the call itself. `FindHandler` climbs to
 * the nearest object with a component that handles the kind, and `Execute` calls each such
 * component on one object. `ExecuteHierarchy` joins the two, so an event goes no higher than the
 * first object that can take it.
 */
#include "platform/toolkit/event_handlers.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/engine/behaviour.h"

namespace quorlen {
namespace {

struct Delivery {
  bool (*handles)(Component&);
  bool (*suits)(BaseEventData&);
  void (*call)(Component&, BaseEventData&);
};

// The unnamed parameter lets the compiler work out the interface and the data type from the method
// pointer, so a table row needs nothing but the method.
template <auto method, class Handler, class Data>
constexpr Delivery MakeDelivery(void (Handler::*)(Data&)) {
  return {[](Component& component) {
            if (!dynamic_cast<Handler*>(&component)) return false;
            const auto* behaviour = dynamic_cast<Behaviour*>(&component);
            // A component that is no `Behaviour` counts as long as its object is active.
            return behaviour ? behaviour->IsActiveAndEnabled() : component.Owner().IsActiveInHierarchy();
          },
          [](BaseEventData& data) {
            const Data* match = dynamic_cast<Data*>(&data);
            return match != nullptr;
          },
          [](Component& component, BaseEventData& data) {
            (dynamic_cast<Handler&>(component).*method)(static_cast<Data&>(data));
          }};
}

template <auto method>
constexpr Delivery kTo = MakeDelivery<method>(method);

// In the order of `UIEventKind`.
constexpr Delivery kDeliveries[] = {
    kTo<&IPointerEnterHandler::OnPointerEnter>,
    kTo<&IPointerExitHandler::OnPointerExit>,
    kTo<&IPointerDownHandler::OnPointerDown>,
    kTo<&IPointerUpHandler::OnPointerUp>,
    kTo<&IPointerClickHandler::OnPointerClick>,
    kTo<&IInitializePotentialDragHandler::OnInitializePotentialDrag>,
    kTo<&IBeginDragHandler::OnBeginDrag>,
    kTo<&IDragHandler::OnDrag>,
    kTo<&IEndDragHandler::OnEndDrag>,
    kTo<&IDropHandler::OnDrop>,
    kTo<&IScrollHandler::OnScroll>,
    kTo<&IUpdateSelectedHandler::OnUpdateSelected>,
    kTo<&ISelectHandler::OnSelect>,
    kTo<&IDeselectHandler::OnDeselect>,
    kTo<&IMoveHandler::OnMove>,
    kTo<&ISubmitHandler::OnSubmit>,
    kTo<&ICancelHandler::OnCancel>,
};

}  // namespace

bool UIEvents::Execute(SceneObject* target, UIEventKind kind, BaseEventData& data) {
  const Delivery& delivery = kDeliveries[static_cast<int>(kind)];
  // The call casts the data unchecked, so a wrong type has to be refused here, even when there is
  // no target.
  if (!delivery.suits(data)) throw InvalidCastError("this kind of event takes other data");
  if (!target) return false;
  RequireStackRoom();
  bool delivered = false;
  target->ForEachComponent<Component>([&](Component& component) {
    if (!delivery.handles(component)) return;
    // Set before the call, so a handler that fails has still taken the event.
    delivered = true;
    LogErrors([&] { delivery.call(component, data); });
  });
  return delivered;
}

Ref<SceneObject> UIEvents::ExecuteHierarchy(SceneObject* start, UIEventKind kind, BaseEventData& data) {
  const Ref<SceneObject> handler = FindHandler(start, kind);
  Execute(handler.Get(), kind, data);
  return handler;
}

Ref<SceneObject> UIEvents::FindHandler(SceneObject* start, UIEventKind kind) {
  const auto handles = [&](Component* component) { return kDeliveries[static_cast<int>(kind)].handles(*component); };
  for (Transform* at = start ? &start->GetTransform() : nullptr; at; at = at->Parent()) {
    if (std::ranges::any_of(at->Owner().Components(), handles)) return at->Owner();
  }
  return nullptr;
}

}  // namespace quorlen
