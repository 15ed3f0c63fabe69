/*
 * Sends the configured command to the scripts, for the button variant on each click.
 */
#include "lua/components/lua_execute_command.h"

#include "lua/host/lua_service.h"
#include "platform/toolkit/button.h"

namespace quorlen {

void LuaExecuteCommand::Execute() const {
  _useCustom ? LuaCommandHerlper::Execute(_commandName, _customParm) : LuaCommandHerlper::Execute(_commandName, _table);
}

void ButtonLuaExecuteCommand::Created() {
  _click = RequireComponent<Button>().onClick.Subscribe([this] { Execute(); });
}

void ButtonLuaExecuteCommand::OnUninit() {
  // An object whose button is gone is passed over, and the table is still dropped.
  if (const Ref<Button> button = GetComponent<Button>()) button->onClick.Clear();
  Uninit();
}

}  // namespace quorlen
