#include "lua/components/lua_behaviour.h"

#include "lua/host/lua_service.h"

namespace quorlen {

void LuaBehaviour::Created() {
  if (_isGlobal) Owner().KeepAcrossScenes();
  _hooks = LuaHooks(Owner());
  // Before the script runs, so that the hooks are released even if it fails.
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { Uninit(); });
  ScriptTable table;
  LuaService::LuaBehaviourTable(_script, table, [this](const ScriptTable& made) { Prepare(made); });
  // The script may have destroyed its object or ended its VM.
  if (IsDying() || !table.IsAlive()) return;

  // All five or none: a name that holds no function raises.
  const auto read = [&](const char* name) { return table.Get<Function>(name); };
  std::tie(_onAwake, _onStart, _onEnable, _onDisable, _onDestroy) =
      std::tuple{read("awake"), read("start"), read("onEnable"), read("onDisable"), read("onDestroy")};

  _hooks.AwakeBefore(table);
  Call(_onAwake);
  _hooks.AwakeAfter(table);
}

const ScriptTable& LuaBehaviour::AwakeTable() {
  EnsureCreated();
  if (!_table) throw InvalidOperationError(fmt::format("the script object \"{}\" has not woken up", Name()));
  return _table;
}

void LuaBehaviour::Prepare(const ScriptTable& table) {
  _table = table;
  _hooks.Prepare(table);
  for (const auto& param : std::vector(_customParams)) {
    if (param) table.Set(param->key, param->is_string ? Value(param->value1) : Value(param->value2));
  }
}

void LuaBehaviour::Destroyed() {
  LogErrors([this] { Call(_onDestroy); });
  Uninit();
  _table = nullptr;
}

void LuaBehaviour::Call(const Function& function) const {
  if (function) function(_table);
}

void LuaBehaviour::Uninit() {
  _vmEnd.Reset();
  _onAwake = _onStart = _onEnable = _onDisable = _onDestroy = nullptr;
  _hooks.Release();
}

}  // namespace quorlen
