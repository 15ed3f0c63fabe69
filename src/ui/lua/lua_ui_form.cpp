/*
 * Passes a window's life events on to its script table and shares that table with the handlers
 * below the window's object. OnInit builds the table, OnLoadedEntity gives it to the handlers, and
 * either OnDestroyEntity or the end of the VM calls their OnUninit.
 */
#include "ui/lua/lua_ui_form.h"

#include "lua/components/lua_hooks.h"
#include "lua/host/lua_service.h"

namespace quorlen {
namespace {

template <class Call>
void ForEachHandler(const UIForm& form, Call call) {
  if (!form.Entity()) return;
  form.Entity()->Owner().ForEachComponentInChildren<ILuaInitHandler>(true, [&](ILuaInitHandler& handler) {
    // Caught per handler, so one that raises an Error does not keep the rest from their turn.
    try {
      call(handler);
    } catch (const Error& error) {
      form.LogError(error);
    }
  });
}

}  // namespace

void LuaUIForm::OnInit() {
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] {
    // The handlers are told first, while the table still exists.
    ReleaseComponents();
    _table = nullptr;
    _vmEnd.Reset();
  });
  LuaService::LuaBehaviourTable(Name() + "Form", _table, [this](const ScriptTable& table) {
    table.Set("name", Name());
    table.Set("form", shared_from_this());
  });
  // A module that ended its own VM leaves the window without a script.
  if (!_table.IsAlive()) _table = nullptr;
  CallLuaFunction("onInit");
}

void LuaUIForm::OnLoadedEntity() {
  if (_table) ForEachHandler(*this, [this](ILuaInitHandler& handler) { handler.OnInit(_table); });
}

void LuaUIForm::OnDestroyEntity() {
  CallLuaFunction("onDestroy");
  ReleaseComponents();
}

void LuaUIForm::ReleaseComponents() const {
  ForEachHandler(*this, [](ILuaInitHandler& handler) { handler.OnUninit(); });
}

}  // namespace quorlen
