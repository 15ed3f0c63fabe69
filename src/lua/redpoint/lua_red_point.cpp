/*
 * Runs a Lua script for each badge and starts badges on a list of targets. `Init` makes the
 * script's table, reads its functions and wakes it; `SetDestroy` ends that, and `Uninit` lets go
 * of the functions and hooks when the Lua service or the component ends.
 */
#include "lua/redpoint/lua_red_point.h"

#include "lua/host/lua_service.h"

namespace quorlen {

void LuaRedPoint::Created() {
  if (!_script.empty() && !_name.empty()) Init();
}

void LuaRedPoint::Init() {
  // Set before the script runs, so that a nested call returns at once.
  if (std::exchange(is_awake, true)) return;
  // The rest of `Init` uses a local copy, because the script may lead to `Uninit`, which releases
  // `_hooks`.
  const LuaHooks hooks = _hooks = LuaHooks(Owner());
  // Before the script runs, so that the hooks are released even if it fails.
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { Uninit(); });
  ScriptTable table;
  LuaService::LuaBehaviourTable(std::string(_script), table, [&](const ScriptTable& made) {
    lt = made;
    hooks.Prepare(made);
    made.Set("name", _name);
  });
  if (IsDying() || !table.IsAlive()) return;

  const auto read = [&](const char* name) { return table.Get<Function>(name); };
  std::tie(_doShow, _onAwake, _onDestroy) = std::tuple{read("doShow"), read("onAwake"), read("onDestroy")};

  hooks.AwakeBefore(table);
  hooks.AwakeAfter(table);
  if (_onAwake) _onAwake(lt);
}

void LuaRedPoint::SetAwake(const std::optional<std::string>& rpName, const std::optional<std::string>& script) {
  // A badge that is already awake stores the new values, but goes on with its present table.
  if (rpName) _name = *rpName;
  if (script) _script = *script;
  Init();
}

void LuaRedPoint::DoShow() const {
  if (_doShow) _doShow(lt);
}

void LuaRedPoint::SetDestroy() {
  // The function is tested first, so without it the badge stays awake.
  if (!_onDestroy || !std::exchange(is_awake, false)) return;
  _onDestroy(lt);
  // Unless the script has started the badge again.
  if (!is_awake) lt = nullptr;
}

void LuaRedPoint::Destroyed() {
  // An error in the script's function must not keep `Uninit` from running.
  LogErrors([this] { SetDestroy(); });
  Uninit();
}

void LuaRedPoint::Uninit() {
  _vmEnd.Reset();
  _doShow = _onAwake = _onDestroy = nullptr;
  _hooks.Release();
}

void LuaRedPointList::Created() {
  if (_doAwake) Init();
}

void LuaRedPointList::Init() {
  if (std::exchange(_isInit, true)) return;
  // A copy, so that a script started here may change the list.
  for (const auto& held : std::vector(_redPointNameList)) {
    const RedPoint entry = held ? *held : RedPoint();
    try {
      entry._target->Owner().AddComponent<LuaRedPoint>()->SetAwake(entry._name, _script);
    } catch (const Error& error) {
      Log::Warning(">{}< >{}< >{}< ||| Exception caught: {}", entry._name, entry._target ? entry._target->Name() : "",
                   _script, error.what());
    }
  }
}

}  // namespace quorlen
