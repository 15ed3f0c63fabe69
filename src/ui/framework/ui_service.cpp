/*
 * Keeps one form for each name, made at the first request, and hands opening and closing on to the
 * form. UIHelper holds the service that the static calls go to.
 */
#include "ui/framework/ui_service.h"

namespace quorlen {

void UIService::Init(UIRoot& root) {
  _forms.clear();
  _root = root;
  _formHandler = std::make_shared<UIFormHandler>(root);
}

void UIService::Close(const std::string& uiName) const { UIFormExtension::Close(Find<UIForm>(uiName).get()); }

std::shared_ptr<IUIForm> UIService::Open(const std::string& uiName) {
  const std::shared_ptr<UIForm> form = GetForm(uiName);
  // The window may still be loading when the form is returned.
  UIFormExtension::Open(form.get());
  return form;
}

std::shared_ptr<UIForm> UIService::GetForm(const std::string& uiName) {
  const std::shared_ptr<UIForm> form = Find<UIForm>(uiName);
  return form ? form : CreateForm(uiName);
}

std::shared_ptr<UIForm> UIService::CreateForm(const std::string& uiName) {
  // Stored first: its initialisation may ask for the window by name.
  const std::shared_ptr<UIForm> form = _root->DoCreateUIForm(uiName);
  _forms[uiName] = form;
  try {
    _formHandler->Init(*form);
    return form;
  } catch (const Error& error) {
    // Looked up again because the initialisation may have changed the map; an entry that now holds
    // another form stays.
    if (const auto kept = _forms.find(uiName); kept != _forms.end() && kept->second == form) _forms.erase(kept);
    // Code that found the form by name during Init may still hold it, and could otherwise open it.
    _formHandler->Discard(*form);
    form->LogError(error);
    return nullptr;
  }
}

void UIHelper::Init(UIRoot& root) {
  _service = std::make_shared<UIService>();
  _service->Init(root);
}

std::shared_ptr<UIService> UIHelper::Service() {
  if (!_service) throw InvalidOperationError("the scene has no UI root");
  return _service;
}

}  // namespace quorlen
