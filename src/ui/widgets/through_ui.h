/*
 * Passes UI events that reach an object on to whatever a raycast finds right beneath it. The
 * handlers differ only in the kind they give to `PassOn`, which raycasts with the event's pointer
 * data, looks for the owner among the hits and executes the event on the hierarchy of the next
 * one. The static `Execute` is a separate entry for an object that the caller names; it does no
 * raycast.
 */
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/toolkit/event_handlers.h"

namespace quorlen {

// Hands every pointer event that it receives on to the object directly beneath. It belongs on the object whose graphic
// is hit.
class ThroughUI final : public Behaviour,
                        public IPointerClickHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IDropHandler,
                        public IDeselectHandler,
                        public ISelectHandler,
                        public IUpdateSelectedHandler,
                        public IScrollHandler,
                        public ICancelHandler,
                        public IMoveHandler,
                        public IInitializePotentialDragHandler,
                        public ISubmitHandler {
 public:
  void OnPointerClick(PointerEventData& data) override { PassOn(UIEventKind::PointerClick, data); }
  void OnPointerDown(PointerEventData& data) override { PassOn(UIEventKind::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { PassOn(UIEventKind::PointerUp, data); }
  void OnPointerEnter(PointerEventData& data) override { PassOn(UIEventKind::PointerEnter, data); }
  void OnPointerExit(PointerEventData& data) override { PassOn(UIEventKind::PointerExit, data); }
  void OnBeginDrag(PointerEventData& data) override { PassOn(UIEventKind::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { PassOn(UIEventKind::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { PassOn(UIEventKind::EndDrag, data); }
  void OnDrop(PointerEventData& data) override { PassOn(UIEventKind::Drop, data); }
  // A handler that takes a `BaseEventData` forwards it only if the object behind the reference is
  // a `PointerEventData`; `PassOn` has nothing to raycast with otherwise and returns.
  void OnDeselect(BaseEventData& data) override { PassOn(UIEventKind::Deselect, data); }
  void OnSelect(BaseEventData& data) override { PassOn(UIEventKind::Select, data); }
  void OnUpdateSelected(BaseEventData& data) override { PassOn(UIEventKind::UpdateSelected, data); }
  void OnScroll(PointerEventData& data) override { PassOn(UIEventKind::Scroll, data); }
  void OnCancel(BaseEventData& data) override { PassOn(UIEventKind::Cancel, data); }
  void OnMove(AxisEventData& data) override { PassOn(UIEventKind::Move, data); }
  void OnInitializePotentialDrag(PointerEventData& data) override {
    PassOn(UIEventKind::InitializePotentialDrag, data);
  }
  void OnSubmit(BaseEventData& data) override { PassOn(UIEventKind::Submit, data); }

  // Fires an event, as unused, at the first object from `self` upward that handles it. False when there is none.
  static bool Execute(const Ref<SceneObject>& self, UIEventKind kind, PointerEventData& data);

 private:
  // Needs a current `EventSystem`, and the owner among the hits with another hit after it. With
  // hits {A, owner, B} the event goes to B; with {A, owner}, or with no owner in the list, it goes
  // nowhere.
  void PassOn(UIEventKind kind, BaseEventData& data);

  // True only while `PassOn` executes the event below. It belongs to one object, so two stacked
  // instances can still hand the same event down in turn, while a second entry into the same one
  // returns at once.
  bool _passing = false;
};

}  // namespace quorlen
