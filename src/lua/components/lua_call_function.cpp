/*
 * Holds on to one script function per component and calls it on request, on a click or on a toggle
 * change. The function is dropped when the component is destroyed or its script side ends, and
 * from then on a call does nothing.
 */
#include "lua/components/lua_call_function.h"

#include "lua/host/lua_service.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/toggle.h"

namespace quorlen {

void BaseLuaCallFunction::Call() const {
  if (_function) _function(Lua(), _functionParm);
}

void BaseLuaCallFunction::ReadFunction() {
  // Without a table any function read earlier is cleared too.
  const ScriptTable table = Lua();
  _function = table ? table.Get<decltype(_function)>(_functionName) : nullptr;
}

void BaseLuaCallFunction::ListenToButton() {
  _click = RequireComponent<Button>().onClick.Subscribe([this] { Call(); });
}

void BaseLuaCallFunction::Destroyed() { _function = nullptr; }

void LuaCallFunction::Created() {
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { _function = nullptr; });
}

void GetLuaCallFunction::OnInit(const ScriptTable& table) {
  // Must come first, since `ReadFunction` gets the table through `Lua()`, which returns `_table`.
  _table = table;
  ReadFunction();
}

void GetLuaCallFunction::OnUninit() {
  _table = nullptr;
  _function = nullptr;
}

void ButtonLuaEventTrigger::Created() {
  // The override hides the base step, which subscribes to the end of the VM.
  LuaCallFunction::Created();
  ListenToButton();
}

void LuaCallFunctionArgs::Call(const std::vector<Value>& args) const {
  if (_function) _function(args);
}

void LuaCallFunctionArgs::Created() {
  // `AwakeTable` wakes the script object if need be, so this need not wait for the first frame.
  _function = _lua->AwakeTable().Get<ActionArgs>(_functionName);
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { _function = nullptr; });
}

void LuaCallFunctionArgs::Destroyed() { _function = nullptr; }

void LuaToggleEventTrigger::Created() {
  LuaCallFunctionArgs::Created();
  const Ref<Toggle> toggle = RequireComponent<Toggle>();
  _change = toggle->onValueChanged.Subscribe([this, toggle](bool isOn) { Call({toggle, isOn}); });
}

}  // namespace quorlen
