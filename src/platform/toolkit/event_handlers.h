#pragma once

#include "platform/toolkit/event_data.h"

namespace quorlen {

// A component hears a kind of event by implementing its interface. A behaviour hears nothing while it is disabled.
struct IPointerEnterHandler {
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler {
  virtual void OnDrop(PointerEventData& data) = 0;
};
struct IScrollHandler {
  virtual void OnScroll(PointerEventData& data) = 0;
};
struct IUpdateSelectedHandler {
  virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
struct ISelectHandler {
  virtual void OnSelect(BaseEventData& data) = 0;
};
struct IDeselectHandler {
  virtual void OnDeselect(BaseEventData& data) = 0;
};
struct IMoveHandler {
  virtual void OnMove(AxisEventData& data) = 0;
};
struct ISubmitHandler {
  virtual void OnSubmit(BaseEventData& data) = 0;
};
struct ICancelHandler {
  virtual void OnCancel(BaseEventData& data) = 0;
};

enum class UIEventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  Submit,
  Cancel,
};

// Delivers events to their handlers. A handler's error is logged; data of the wrong class for the kind raises.
class UIEvents {
 public:
  // To every handler on `target`. False when it has none.
  static bool Execute(SceneObject* target, UIEventKind kind, BaseEventData& data);
  // To the first object from `start` upward that has a handler. Gives that object.
  static Ref<SceneObject> ExecuteHierarchy(SceneObject* start, UIEventKind kind, BaseEventData& data);
  static Ref<SceneObject> FindHandler(SceneObject* start, UIEventKind kind);
};

}  // namespace quorlen
