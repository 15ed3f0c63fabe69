#pragma once

#include <string>

#include "lua/components/lua_hooks.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Hands a named command to the scripts' "executeCommand", with a configured text or else a script table.
class LuaExecuteCommand : public Behaviour {
 public:
  void Init(const ScriptTable& table) { _table = table; }
  void Uninit() { _table = nullptr; }
  void Execute() const;

  std::string _commandName;
  bool _useCustom = false;
  std::string _customParm;

 private:
  ScriptTable _table;
};

// Executes on each click of the button on its object.
class ButtonLuaExecuteCommand : public LuaExecuteCommand, public ILuaInitHandler {
 public:
  void OnInit(const ScriptTable& table) override { Init(table); }
  // Removes every listener of the button, not only its own.
  void OnUninit() override;

 private:
  void Created() override;
  void Destroyed() override { _click.Reset(); }

  Subscription _click;
};

}  // namespace quorlen
