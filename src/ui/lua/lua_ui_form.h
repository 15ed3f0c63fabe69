#pragma once

#include <string>

#include "platform/script/script.h"
#include "ui/framework/ui_form.h"

namespace quorlen {

// A window whose behaviour is the script module of its name followed by "Form", run once in a table of its own.
class LuaUIForm : public UIForm,
                  public IUIFormRefreshHandler,
                  public IUIFormFreezHandler,
                  public IUIFormLoadedEntityHandler,
                  public IUIFormInitHandler,
                  public IUIDestroyEntityHandler,
                  public IUIFormOpenHandler,
                  public IUIFormCloseHandler {
 public:
  explicit LuaUIForm(std::string name) : UIForm(std::move(name)) {}

  // None once the VM has ended.
  const ScriptTable& LuaTable() const { return _table; }

  // Calls the script's function of that name, if it has one, with the table and `args`. An error is logged.
  template <class... Args>
  void CallLuaFunction(const std::string& name, const Args&... args) const {
    if (!_table) return;
    try {
      if (const auto function = _table.Get<ScriptFunction>(name)) function.Call(_table, args...);
    } catch (const Error& error) {
      LogError(error);
    }
  }

 private:
  void OnInit() override;
  void OnLoadedEntity() override;
  void OnOpen() override { CallLuaFunction("onOpen"); }
  void OnRefresh() override { CallLuaFunction("onRefresh"); }
  void OnFreez() override { CallLuaFunction("onFreez"); }
  void OnClose() override { CallLuaFunction("onClose"); }
  void OnDestroyEntity() override;
  void ReleaseComponents() const;

  ScriptTable _table;
  Subscription _vmEnd;
};

}  // namespace quorlen
