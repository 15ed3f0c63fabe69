#pragma once

#include <string>
#include <vector>

#include "lua/components/lua_behaviour.h"
#include "platform/script/value.h"

// Components that call one configured script function. One that the table lacks is skipped.
namespace quorlen {

// Calls its function with the script table and a configured text.
class BaseLuaCallFunction : public Behaviour {
 public:
  void Call() const;

  std::string _functionName;
  std::string _functionParm;

 protected:
  virtual ScriptTable Lua() const = 0;
  void ReadFunction();
  // Calls on each click of the button on its object.
  void ListenToButton();
  void Destroyed() override;

  Callback<void(const ScriptTable&, const std::string&)> _function;

 private:
  Subscription _click;
};

// Takes its function from a script object, on its first frame.
class LuaCallFunction : public BaseLuaCallFunction {
 public:
  Ref<LuaBehaviour> _luaBehaviour;

 protected:
  LuaCallFunction() = default;
  ScriptTable Lua() const override { return _luaBehaviour->LuaTable(); }
  void Created() override;
  void FirstFrame() override { ReadFunction(); }

 private:
  Subscription _vmEnd;
};

// Takes its function from the table that its owner gives it.
class GetLuaCallFunction : public BaseLuaCallFunction, public ILuaInitHandler {
 public:
  void OnInit(const ScriptTable& table) override;
  void OnUninit() override;

 protected:
  GetLuaCallFunction() = default;
  ScriptTable Lua() const override { return _table; }

 private:
  ScriptTable _table;
};

class ButtonLuaEventTrigger : public LuaCallFunction {
  void Created() override;
};

class ButtonGetLuaEventTrigger : public GetLuaCallFunction {
  void Created() override { ListenToButton(); }
};

// Calls a script object's function with one value: the list of its arguments.
class LuaCallFunctionArgs : public Behaviour {
 public:
  using ActionArgs = Callback<void(const std::vector<Value>& args)>;

  void Call(const std::vector<Value>& args) const;

  std::string _functionName;
  Ref<LuaBehaviour> _lua;

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  ActionArgs _function;
  Subscription _vmEnd;
};

// Calls with the toggle on its object and that toggle's new state.
class LuaToggleEventTrigger : public LuaCallFunctionArgs {
  void Created() override;

  Subscription _change;
};

}  // namespace quorlen
