#include "ui/framework/ui_form.h"

#include "platform/render/renderer.h"
#include "ui/framework/ui_service.h"
#include "ui/framework/utilitys.h"

namespace quorlen {
namespace {

void Run(UIForm* form, void (UIFormHandler::*operation)(UIForm&)) {
  if (!form) return;
  const std::shared_ptr<UIFormHandler> handler = UIHelper::Service()->FormHandler();
  (*handler.*operation)(*form->shared_from_this());
}

}  // namespace

void UIForm::Open() { UIFormExtension::Open(this); }
void UIForm::Close() { UIFormExtension::Close(this); }
void UIForm::Refresh() { UIFormExtension::Refresh(this); }
void UIForm::Freez() { UIFormExtension::Freez(this); }
void UIForm::ToTop() { UIFormExtension::ToTop(this); }

void UIForm::SetSortingOrder(int so) {
  if (!_formCanvas) return;
  sortingOrder = so;
  _formCanvas->SetOverrideSorting(true);
  _formCanvas->sortingOrder = so;
  _formCanvas->Owner().ForEachComponentInChildren<Renderer>(true, [so](Renderer& renderer) {
    renderer.sortingLayer = SortingLayerNamed(Utilitys::UISortingLayer);
    renderer.sortingOrder = ToInt(so + 5.0);
  });
}

void UIForm::SetSortingOrder() {
  if (sortingOrder != 0) SetSortingOrder(sortingOrder);
}

void UIForm::LogError(const std::exception& error) const { Log::Exception(error, ToString()); }

void UIFormExtension::Open(UIForm* form) { Run(form, &UIFormHandler::Open); }
void UIFormExtension::Close(UIForm* form) { Run(form, &UIFormHandler::Close); }
void UIFormExtension::Refresh(UIForm* form) { Run(form, &UIFormHandler::Refresh); }
void UIFormExtension::Freez(UIForm* form) { Run(form, &UIFormHandler::Freez); }
void UIFormExtension::ToTop(UIForm* form) { Run(form, &UIFormHandler::ToTop); }
void UIFormExtension::DestroyEntity(UIForm* form) { Run(form, &UIFormHandler::DestroyEntity); }

}  // namespace quorlen
