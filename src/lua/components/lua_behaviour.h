#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lua/components/lua_hooks.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Gives its object a script, run in a table of its own, and calls that script's life-cycle functions.
class LuaBehaviour : public Behaviour {
 public:
  // An extra entry of the table.
  struct CustomParam {
    std::string key;
    bool is_string = false;
    std::string value1;
    Ref<Transform> value2;
  };

  // A dotted module name. It counts only if it is set before the object is first active.
  const std::string& ScriptName() const { return _script; }
  void SetScriptName(std::string script) { _script = std::move(script); }
  const ScriptTable& LuaTable() const { return _table; }
  // The table after waking this script object, if its turn has not come. Raises when it has none.
  const ScriptTable& AwakeTable();

  static void Describe(Type<LuaBehaviour>& type);

 protected:
  void Created() override;
  void Enabled() override { Call(_onEnable); }
  void FirstFrame() override { Call(std::exchange(_onStart, nullptr)); }
  void Disabled() override { Call(_onDisable); }
  void Destroyed() override;

 private:
  using Function = Callback<void(const ScriptTable&)>;

  void Prepare(const ScriptTable& table);
  void Call(const Function& function) const;
  void Uninit();

  bool _isGlobal = false;
  std::string _script;
  std::vector<std::shared_ptr<CustomParam>> _customParams;
  Function _onAwake, _onStart, _onEnable, _onDisable, _onDestroy;
  ScriptTable _table;
  LuaHooks _hooks;
  Subscription _vmEnd;
};

}  // namespace quorlen
