#pragma once

#include <memory>
#include <string>

#include "platform/toolkit/canvas.h"
#include "ui/framework/ui_entity.h"

namespace quorlen {

enum class UIFormState { Unknown, FormInfoLoading, EntityLoading, Open, Freez, Close };

// A window, whether or not its template is loaded.
class IUIForm {
 public:
  virtual ~IUIForm() = default;

  virtual const std::string& Name() const = 0;
  // None until it has been loaded.
  virtual Ref<IUIFormInfo> Info() const = 0;
  // None before the template has loaded, and after the unload sweep has destroyed it.
  virtual Ref<UIEntity> Entity() const = 0;
  virtual Ref<Canvas> FormCanvas() const = 0;
  virtual bool IsDestroyed() const = 0;

  // Loads what is missing first.
  virtual void Open() = 0;
  // Also cancels a load.
  virtual void Close() = 0;
  // These three do nothing for a window that is closed or not loaded. A refresh ends a freeze.
  virtual void Refresh() = 0;
  virtual void Freez() = 0;
  virtual void ToTop() = 0;
  // The canvas takes this order, and the renderers inside the window this order plus 5.
  virtual void SetSortingOrder(int so) = 0;
};

// One per window name, for the application's life. Make it with `std::make_shared`.
class UIForm : public IUIForm, public std::enable_shared_from_this<UIForm> {
 public:
  UIFormState State() const { return _state; }
  const std::string& Name() const final { return _name; }
  Ref<IUIFormInfo> Info() const final { return _info; }
  Ref<UIEntity> Entity() const final { return _entity; }
  Ref<Canvas> FormCanvas() const final { return _formCanvas; }
  Ref<RectTransform> GetRectTransform() const { return _entity ? &_entity->GetRectTransform() : nullptr; }
  bool IsDestroyed() const final { return !_entity; }
  std::string ToString() const { return "UIForm:" + _name; }

  void Open() final;
  void Close() final;
  void Refresh() final;
  void Freez() final;
  void ToTop() final;
  void SetSortingOrder(int so) final;
  // Applies the last order again, for renderers that have been added since.
  void SetSortingOrder();

  // Writes an error of this window to the log, with its name.
  void LogError(const std::exception& error) const;

 protected:
  explicit UIForm(std::string name) : _name(std::move(name)) {}

 private:
  friend class UIFormHandler;

  int sortingOrder = 0;
  UIFormState _state = UIFormState::Unknown;
  const std::string _name;
  Ref<IUIFormInfo> _info;
  Ref<UIEntity> _entity;
  Ref<Canvas> _formCanvas;
  bool _discarded = false;
};

// The operations of a form, through the window service. Nothing happens for none.
class UIFormExtension {
 public:
  static void Open(UIForm* form);
  static void Close(UIForm* form);
  static void Refresh(UIForm* form);
  static void Freez(UIForm* form);
  static void ToTop(UIForm* form);
  static void DestroyEntity(UIForm* form);
};

}  // namespace quorlen
