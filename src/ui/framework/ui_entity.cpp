#include "ui/framework/ui_entity.h"

#include "ui/framework/ui_element_extension.h"
#include "ui/framework/ui_form.h"
#include "ui/framework/ui_root.h"

namespace quorlen {
namespace {

template <class Handler>
void Tell(UIEntity& entity, void (Handler::*step)(UIEntity&)) {
  entity.Owner().ForEachComponentInChildren<Handler>(true, [&](Handler& handler) { (handler.*step)(entity); });
}

void OfForm(const Ref<UIEntity>& entity, void (IUIForm::*operation)()) {
  if (const std::shared_ptr<IUIForm> form = entity ? entity->Form() : nullptr) (*form.*operation)();
}

}  // namespace

void UIEntity::Destroyed() {
  UIContainer::Destroyed();
  _form = nullptr;
  _formInfo = nullptr;
}

void UIEntityExtension::Open(const Ref<UIEntity>& entity) { OfForm(entity, &IUIForm::Open); }
void UIEntityExtension::Close(const Ref<UIEntity>& entity) { OfForm(entity, &IUIForm::Close); }
void UIEntityExtension::Refresh(const Ref<UIEntity>& entity) { OfForm(entity, &IUIForm::Refresh); }
void UIEntityExtension::Freez(const Ref<UIEntity>& entity) { OfForm(entity, &IUIForm::Freez); }

void UIEntityHandler::DoInit(UIEntity& entity, std::shared_ptr<IUIForm> form) {
  entity._formInfo = form->Info();
  entity._form = std::move(form);
  Tell(entity, &IUIEntityInitHandler::OnInit);
}

void UIEntityHandler::DoOpen(UIEntity& entity) {
  if (std::exchange(entity._state, UIEntityState::Showed) == UIEntityState::Showed) return;
  // With no name and no sibling set this is index -1, the last place.
  entity.SetSibling(entity._formInfo->RelativeName(), entity._formInfo->RelativeSibling());
  Tell(entity, &IUIEntityOpenHandler::OnOpen);
  if (entity._state != UIEntityState::Hided) UIElementExtension::Show(entity, nullptr);
}

void UIEntityHandler::DoClose(UIEntity& entity, Ref<UIRoot> root) {
  if (std::exchange(entity._state, UIEntityState::Hided) == UIEntityState::Hided) return;
  entity.ToTop();
  Tell(entity, &IUIEntityCloseHandler::OnClose);
  if (entity._state != UIEntityState::Hided) return;
  entity._hiding = UIElementExtension::Hide(entity, [root, closed = Ref(entity)] {
    if (root) root->CloseEntity(closed.Get());
  });
}

bool UIEntityHandler::CutHidingShort(UIEntity& entity) {
  const RoutineHandle hiding = std::exchange(entity._hiding, nullptr);
  if (!hiding || hiding->IsDone()) return false;
  hiding->Stop();
  // This also ends the routines that the window's own components run for the animation.
  entity.Owner().SetActive(false);
  return true;
}

void UIEntityHandler::DoFreez(UIEntity& entity) {
  if (std::exchange(entity._state, UIEntityState::Freezed) == UIEntityState::Freezed) return;
  Tell(entity, &IUIEntityFreezHandler::OnFreez);
}

void UIEntityHandler::DoRefresh(UIEntity& entity, const UIRoot& root) {
  root.GetUILayer(entity._formInfo->Layer()).ResetSrtingOrder();
  Tell(entity, &IUIEntityRefreshHandler::OnRefresh);
}

}  // namespace quorlen
