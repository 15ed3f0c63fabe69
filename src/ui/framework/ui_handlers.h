#pragma once

#include "platform/engine/routine.h"

// A component or a form takes part in a window's life by implementing one of these. Components are called in the order
// of the engine's search: an object's own first, then its descendants depth first, inactive ones included.
namespace quorlen {

class UIElement;
class UIEntity;

// On a container's own object.
struct IUIContainerHandler {
  virtual void OnAddElement(UIElement& ui) = 0;
  virtual void OnRemoveElement(UIElement& ui) = 0;
};

// On or below an element. The routines of one sequence run side by side.
struct IUIElementShowHandler {
  // Before the element's object is switched on.
  virtual void OnStartShow(UIElement& ui) = 0;
  virtual Routine OnShowing(UIElement& ui) = 0;
};
struct IUIElementHideHandler {
  virtual void OnStartHide(UIElement& ui) = 0;
  // The element's object is switched off when these have all ended.
  virtual Routine OnHideing(UIElement& ui) = 0;
};

// On or below an entity.
struct IUIEntityInitHandler {
  virtual void OnInit(UIEntity& entity) = 0;
};
struct IUIEntityOpenHandler {
  virtual void OnOpen(UIEntity& entity) = 0;
};
struct IUIEntityCloseHandler {
  virtual void OnClose(UIEntity& entity) = 0;
};
struct IUIEntityFreezHandler {
  virtual void OnFreez(UIEntity& entity) = 0;
};
struct IUIEntityRefreshHandler {
  virtual void OnRefresh(UIEntity& entity) = 0;
};

// On a form.
struct IUIFormInitHandler {
  virtual void OnInit() = 0;
};
struct IUIFormLoadedInfoHandler {
  virtual void OnLoadedInfo() = 0;
};
struct IUIFormLoadedEntityHandler {
  virtual void OnLoadedEntity() = 0;
};
struct IUIFormOpenHandler {
  virtual void OnOpen() = 0;
};
struct IUIFormCloseHandler {
  virtual void OnClose() = 0;
};
struct IUIFormFreezHandler {
  virtual void OnFreez() = 0;
};
struct IUIFormRefreshHandler {
  virtual void OnRefresh() = 0;
};
struct IUIDestroyEntityHandler {
  // Just before the unload sweep destroys the entity.
  virtual void OnDestroyEntity() = 0;
};

}  // namespace quorlen
