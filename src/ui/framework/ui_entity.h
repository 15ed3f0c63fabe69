#pragma once

#include <memory>

#include "ui/framework/ui_element.h"
#include "ui/framework/ui_handlers.h"
#include "ui/framework/ui_settings.h"

namespace quorlen {

class IUIForm;

enum class UIEntityState { Unknown, Showed, Freezed, Hided };

// The root of a window's instantiated template.
class UIEntity : public UIContainer, public IUIEntityCloseHandler, public IUIEntityOpenHandler {
 public:
  UIEntityState State() const { return _state; }
  const std::shared_ptr<IUIForm>& Form() const { return _form; }
  Ref<IUIFormInfo> FormInfo() const { return _formInfo; }

  // For how many passes of the unload sweep it is kept once closed. Each open adds 4.
  int UnloadScore() const { return _unloadScore; }
  // Takes 1 off the score. True when that has run out.
  bool HandleUnload() { return --_unloadScore <= 0; }

  void OnOpen(UIEntity&) override { _unloadScore += 4; }
  void OnClose(UIEntity&) override {}

 protected:
  void Destroyed() override;

 private:
  friend class UIEntityHandler;

  UIEntityState _state = UIEntityState::Unknown;
  std::shared_ptr<IUIForm> _form;
  Ref<IUIFormInfo> _formInfo;
  int _unloadScore = 0;
  RoutineHandle _hiding;
};

// The operations of an entity's form. Nothing happens for an entity that is not alive.
class UIEntityExtension {
 public:
  static void Open(const Ref<UIEntity>& entity);
  static void Close(const Ref<UIEntity>& entity);
  static void Refresh(const Ref<UIEntity>& entity);
  static void Freez(const Ref<UIEntity>& entity);
};

class UIRoot;

// The entity's half of each step of a window's life.
class UIEntityHandler {
 public:
  static void DoInit(UIEntity& entity, std::shared_ptr<IUIForm> form);
  static void DoOpen(UIEntity& entity);
  static void DoClose(UIEntity& entity, Ref<UIRoot> root);
  static void DoFreez(UIEntity& entity);
  static void DoRefresh(UIEntity& entity, const UIRoot& root);
  // Ends a close animation that is still running, so that it cannot switch off a window that has opened again. True
  // when there was one.
  static bool CutHidingShort(UIEntity& entity);
};

}  // namespace quorlen
