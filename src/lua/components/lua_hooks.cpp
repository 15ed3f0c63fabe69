/*
 * Passes a script's wake-up and release on to the hook components of its object. The handlers are
 * gathered once, at construction, so a component added later is not told.
 */
#include "lua/components/lua_hooks.h"

#include "platform/reflect/type_info.h"
#include "platform/script/script.h"

namespace quorlen {

LuaHooks::LuaHooks(SceneObject& object)
    : _object(object),
      _tableHandlers(object.GetComponents<ILuaTableInitHandler>()),
      _initHandlers(object.GetComponents<ILuaInitHandler>()) {}

void LuaHooks::Prepare(const ScriptTable& table) const {
  // A copy, because a handler may bring about `Release`, which empties the member list.
  for (const auto& handler : std::vector(_initHandlers)) {
    if (handler) handler->OnInit(table);
  }
  Tell(&ILuaTableInitHandler::OnRunBefore, table);

  using ByType = Callback<Ref<Component>(const TypeInfo&)>;
  // Written after the handlers have run, so these five keys win: a handler's own "name" entry is
  // replaced.
  table.Set("name", _object->Name());
  table.Set("transform", _object->GetTransform());
  table.Set("gameObject", _object);
  // Captures the object and not `this`, so the function does not depend on these hooks staying in
  // place.
  table.Set("getComponent", ByType([object = _object](const TypeInfo& type) { return object->GetComponent(type); }));
  table.Set("addComponent", ByType([object = _object](const TypeInfo& type) { return object->AddComponent(type); }));
}

void LuaHooks::AwakeBefore(const ScriptTable& table) const { Tell(&ILuaTableInitHandler::OnAwakeBefore, table); }

void LuaHooks::AwakeAfter(const ScriptTable& table) const { Tell(&ILuaTableInitHandler::OnAwakeAffer, table); }

void LuaHooks::Tell(void (ILuaTableInitHandler::*hook)(const ScriptTable&), const ScriptTable& table) const {
  for (const auto& handler : _tableHandlers) {
    if (handler) (*handler.*hook)(table);
  }
}

void LuaHooks::Release() {
  // The list is emptied before the first call, so a nested or second `Release` finds nothing. Each
  // handler has its own `LogErrors`, so that one failure does not keep the rest from being told.
  for (const auto& handler : std::exchange(_initHandlers, {})) {
    if (handler) LogErrors([&] { handler->OnUninit(); });
  }
}

}  // namespace quorlen
