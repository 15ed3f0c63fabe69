#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/framework/ui_form_handler.h"

namespace quorlen {

// Owns the forms of one root, by name. A form is never removed.
class UIService {
 public:
  void Init(UIRoot& root);

  Ref<UIRoot> Root() const { return _root; }
  Ref<IUISettings> Settings() const { return _root->Settings(); }
  Ref<Camera> UICamera() const { return _root->UICamera(); }
  Ref<Canvas> MainCanvas() const { return _root->MainCanvas(); }
  Ref<EventSystem> UIEventSystem() const { return _root->UIEventSystem(); }
  const std::shared_ptr<UIFormHandler>& FormHandler() const { return _formHandler; }

  // Neither `Find` nor `Close` makes a form.
  template <class T = IUIForm>
  std::shared_ptr<T> Find(const std::string& uiName) const {
    const auto found = _forms.find(uiName);
    return found == _forms.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
  }
  void Close(const std::string& uiName) const;
  // A form whose initialisation fails is logged and not kept: these then give null, and the next call tries again.
  std::shared_ptr<IUIForm> Open(const std::string& uiName);
  std::shared_ptr<UIForm> GetForm(const std::string& uiName);

 private:
  std::shared_ptr<UIForm> CreateForm(const std::string& uiName);

  std::map<std::string, std::shared_ptr<UIForm>> _forms;
  std::shared_ptr<UIFormHandler> _formHandler;
  Ref<UIRoot> _root;
};

// The static entry to the window framework. Everything but `Init` raises until a root has called that.
class UIHelper {
 public:
  static void Init(UIRoot& root);
  static std::shared_ptr<UIService> Service();

  static std::shared_ptr<IUIForm> Open(const std::string& uiName) { return Service()->Open(uiName); }
  static void Close(const std::string& uiName) { Service()->Close(uiName); }
  static std::shared_ptr<IUIForm> Find(const std::string& uiName) { return Service()->Find(uiName); }

  static Ref<UIRoot> Root() { return Service()->Root(); }
  static Ref<Camera> UICamera() { return Service()->UICamera(); }
  static Ref<Canvas> MainCanvas() { return Service()->MainCanvas(); }
  static Ref<EventSystem> UIEventSystem() { return Service()->UIEventSystem(); }

 private:
  static inline std::shared_ptr<UIService> _service;
};

}  // namespace quorlen
