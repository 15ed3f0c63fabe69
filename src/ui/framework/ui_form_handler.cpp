/*
 * Takes a form from request to visible window and back. Open loads the descriptor, then the
 * entity, and runs again once both are there; TakeFormInfo and TakeEntity receive the root's
 * answers and report whether the opening goes on. Open, Close and Freez set `_state` before they
 * tell the form's handlers and check it afterwards, so a handler that opens or closes the window
 * has the last word. The two maps hold the loads in flight, and an answer counts only while its
 * entry is there.
 */
#include "ui/framework/ui_form_handler.h"

#include "platform/toolkit/raycaster.h"
#include "ui/framework/utilitys.h"

namespace quorlen {
namespace {

using UIFormState::EntityLoading, UIFormState::FormInfoLoading, UIFormState::Unknown;

template <class Handler>
void Tell(UIForm& form, void (Handler::*step)()) {
  if (auto* handler = dynamic_cast<Handler*>(&form)) (handler->*step)();
}

bool IsShowing(const UIForm& form) { return form.Entity() && form.State() != UIFormState::Close; }

}  // namespace

void UIFormHandler::Init(UIForm& form) { Tell(form, &IUIFormInitHandler::OnInit); }

void UIFormHandler::Open(UIForm& form) {
  if (form._discarded || form._state == UIFormState::Open) return;
  // Opening is only put off: the callback calls Open again, which then finds the entity.
  if (!form._entity) return LoadEntity(form, [&form] { form.Open(); });
  // Set before OnOpen, so that an Open from within the handler returns at once.
  form._state = UIFormState::Open;
  const bool wasHiding = UIEntityHandler::CutHidingShort(*form._entity);
  Tell(form, &IUIFormOpenHandler::OnOpen);
  if (!IsShowing(form)) {
    // Closed again by its handler: the close that was cut short still hands the window to the unload sweep.
    if (wasHiding && form._state == UIFormState::Close) _root->CloseEntity(form._entity.Get());
    return;
  }
  UIEntityHandler::DoOpen(*form._entity);
  Utilitys::ToEndOfFrame([opened = form.shared_from_this()] { opened->Refresh(); });
}

void UIFormHandler::LoadEntity(UIForm& form, Action callback) {
  // A second request during the load ends here and its callback is dropped; the first one still
  // opens the window.
  if (std::exchange(form._state, EntityLoading) == EntityLoading) return;
  // LoadFormInfo moves the state on to FormInfoLoading, which lets the repeated LoadEntity call
  // get past the check above.
  if (!form._info) return LoadFormInfo(form, [this, &form, callback] { LoadEntity(form, callback); });
  const OnLoadUIEntityCallback arrived = [self = weak_from_this(), loading = form.shared_from_this(),
                                          callback](UIEntity& entity) {
    const auto handler = self.lock();
    // A cancel has removed the entry, so an entity that arrives late is destroyed here and never
    // reaches the form.
    if (!handler || handler->_loadEntityActions.erase(loading.get()) == 0) return entity.Owner().DestroyImmediate();
    if (handler->TakeEntity(*loading, entity)) callback();
  };
  // Stored before the request: a root that answers within the call would otherwise find no entry,
  // and its entity would be destroyed.
  _loadEntityActions[&form] = arrived;
  _root->DoLoadUIEntity(form, arrived);
}

void UIFormHandler::LoadFormInfo(UIForm& form, Action callback) {
  if (std::exchange(form._state, FormInfoLoading) == FormInfoLoading) return;
  const OnLoadUIFormInfoCallback arrived = [self = weak_from_this(), loading = form.shared_from_this(),
                                            callback](Ref<IUIFormInfo> info) {
    // Of two requests, only the first answer counts: the second would load a second entity.
    const auto handler = self.lock();
    if (!handler || handler->_loadFormInfoActions.erase(loading.get()) == 0) return;
    if (handler->TakeFormInfo(*loading, std::move(info))) callback();
  };
  _loadFormInfoActions[&form] = arrived;
  _root->DoLoadUIFormInfo(form, arrived);
}

bool UIFormHandler::TakeFormInfo(UIForm& form, Ref<IUIFormInfo> info) {
  form._info = info ? info : _root->Settings()->DefaultFormInfo();
  if (!form._info) {
    form._state = Unknown;
    form.LogError(KeyNotFoundError("it has no descriptor, and the settings have no default one"));
    return false;
  }
  Tell(form, &IUIFormLoadedInfoHandler::OnLoadedInfo);
  return form._state == FormInfoLoading;
}

bool UIFormHandler::TakeEntity(UIForm& form, UIEntity& entity) {
  SceneObject& object = entity.Owner();
  try {
    // Called only for its error: a layer out of range is caught before the form holds the entity,
    // while ToLayer below would raise with the form half set up.
    _root->GetUILayer(form._info->Layer());
  } catch (const Error& error) {
    object.DestroyImmediate();
    form._state = Unknown;
    form.LogError(error);
    return false;
  }
  object.SetName(form.Name());
  form._entity = entity;
  form._formCanvas = object.GetOrAddComponent<Canvas>();
  object.GetOrAddComponent<GraphicRaycaster>();
  form._formCanvas->SetOverrideSorting(true);
  form._formCanvas->sortingLayer = SortingLayerNamed(Utilitys::UISortingLayer);
  object.SetLayer(SceneObject::LayerNamed(Utilitys::UISortingLayer));
  UIEntityHandler::DoInit(entity, form.shared_from_this());
  _root->ToLayer(form._entity.Get());
  Tell(form, &IUIFormLoadedEntityHandler::OnLoadedEntity);
  // The handlers may have destroyed the new entity. Left in EntityLoading, the form could not load
  // again, as LoadEntity returns in that state.
  if (form._state == EntityLoading && !form._entity) form._state = Unknown;
  return form._state == EntityLoading;
}

void UIFormHandler::Close(UIForm& form) {
  if (form._state == UIFormState::Close) return;
  if (!form._entity) {
    CancelLoadFormInfo(form);
    CancelLoadEntity(form);
  }
  form._state = UIFormState::Close;
  Tell(form, &IUIFormCloseHandler::OnClose);
  // OnClose may have opened the window again, and then its entity must not be closed.
  if (form._entity && form._state == UIFormState::Close) UIEntityHandler::DoClose(*form._entity, _root);
}

void UIFormHandler::CancelLoadFormInfo(UIForm& form) {
  if (form._state != FormInfoLoading) return;
  form._state = Unknown;
  CancelPendingLoads(form, true, false);
}

void UIFormHandler::CancelLoadEntity(UIForm& form) {
  if (form._state != EntityLoading) return;
  form._state = FormInfoLoading;
  CancelPendingLoads(form, false, true);
}

void UIFormHandler::CancelPendingLoads(UIForm& form, bool formInfo, bool entity) {
  if (formInfo) {
    // Extracting drops the entry before the root is told, and gives the root the same callback
    // that the request had.
    if (const auto pending = _loadFormInfoActions.extract(&form)) _root->DoCancelLoadUIFormInfo(form, pending.mapped());
  }
  if (entity) {
    if (const auto pending = _loadEntityActions.extract(&form)) _root->DoCancelLoadUIEntity(form, pending.mapped());
  }
}

void UIFormHandler::Refresh(UIForm& form) {
  if (!IsShowing(form)) return;
  form._state = UIFormState::Open;
  Tell(form, &IUIFormRefreshHandler::OnRefresh);
  if (form._entity) UIEntityHandler::DoRefresh(*form._entity, *_root);
}

void UIFormHandler::Freez(UIForm& form) {
  if (!IsShowing(form)) return;
  form._state = UIFormState::Freez;
  Tell(form, &IUIFormFreezHandler::OnFreez);
  if (IsShowing(form)) UIEntityHandler::DoFreez(*form._entity);
}

void UIFormHandler::ToTop(UIForm& form) {
  if (IsShowing(form)) form._entity->SetSibling(form._info->RelativeName(), form._info->RelativeSibling());
}

void UIFormHandler::DestroyEntity(UIForm& form) {
  if (!form._entity || form._state != UIFormState::Close) return;
  Tell(form, &IUIDestroyEntityHandler::OnDestroyEntity);
  if (const Ref<UIEntity> entity = std::exchange(form._entity, nullptr)) entity->Owner().DestroyImmediate();
  // The handler opened it again, on the entity that has just gone.
  if (form._state == UIFormState::Open || form._state == UIFormState::Freez) {
    // Open returns at once in state Open, so the state goes back first. With the entity gone, Open
    // then loads a new one from the descriptor that the form already has.
    form._state = UIFormState::Close;
    Open(form);
  }
}

void UIFormHandler::Discard(UIForm& form) {
  form._discarded = true;
  form._state = UIFormState::Close;
  // Both kinds, since the state that told which load was running has just been overwritten.
  CancelPendingLoads(form, true, true);
}

}  // namespace quorlen
