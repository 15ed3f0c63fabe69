#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/toolkit/event_system.h"
#include "ui/framework/ui_form.h"

namespace quorlen {

using OnLoadUIFormInfoCallback = Callback<void(Ref<IUIFormInfo> info)>;
using OnLoadUIEntityCallback = Callback<void(UIEntity& entity)>;

// One band of sorting orders, and the windows in it.
class UILayer : public UIContainer, public IUIContainerHandler {
 public:
  // Gives its windows the orders `SortingOrder`, that plus 10, and so on, by their places among its children.
  void ResetSrtingOrder();

  void OnAddElement(UIElement&) override { ResetSrtingOrder(); }
  void OnRemoveElement(UIElement&) override {}

  int SortingOrder = 0;
};

// The top of the window tree. It builds the layers under the main canvas, and unloads windows that stay closed. A
// derived class says where windows come from.
class UIRoot : public UIContainer {
 public:
  Ref<UISettingsInfo> Settings() const { return _settings; }
  Ref<Camera> UICamera() const { return _uiCamera; }
  Ref<Canvas> MainCanvas() const { return _mainCanvas; }
  Ref<EventSystem> UIEventSystem() const { return _uiEventSystem; }

  // Raises for a layer that it does not have.
  UILayer& GetUILayer(int layer) const;
  // Takes the entity out of the close queue and puts it under its descriptor's layer.
  void ToLayer(UIEntity* entity);
  // Queues the entity for the unload sweep, unless it is to be kept.
  void CloseEntity(UIEntity* entity);

  static void Describe(Type<UIRoot>& type);

 protected:
  void Created() override;

  virtual std::shared_ptr<UIForm> DoCreateUIForm(const std::string& uiName) = 0;
  // Instantiates the window's template. After a cancel the callback is not called.
  virtual void DoLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback callback) = 0;
  virtual void DoCancelLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback callback) = 0;
  // Calls back with none for a descriptor that is missing.
  virtual void DoLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback callback) = 0;
  virtual void DoCancelLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback callback) = 0;

 private:
  friend class UIFormHandler;
  friend class UIService;

  void AddLayer(const std::string& name);
  Routine Sweep();
  Routine DestroyExpired();

  Ref<UISettingsInfo> _settings;
  Ref<Camera> _uiCamera;
  Ref<Canvas> _mainCanvas;
  Ref<EventSystem> _uiEventSystem;
  std::vector<Ref<UILayer>> _layers;
  std::vector<Ref<UIEntity>> _closeEntitys;
  std::vector<Ref<UIEntity>> _expired;
};

}  // namespace quorlen
