#include "lua/components/lua_behaviour.h"
#include "lua/components/lua_field_list_behaviour.h"
#include "lua/components/lua_frame_forwarders.h"
#include "platform/reflect/type.h"

namespace quorlen {

void LuaBehaviour::Describe(Type<LuaBehaviour>& type) {
  type.Field<&LuaBehaviour::_isGlobal>("_isGlobal")
      .Field<&LuaBehaviour::_script>("_script")
      .Field<&LuaBehaviour::_customParams>("_customParams")
      .Property<&LuaBehaviour::ScriptName, &LuaBehaviour::SetScriptName>("ScriptName")
      .Property<&LuaBehaviour::LuaTable>("LuaTable");
}

namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<ILuaTableInitHandler>("Lua.ILuaTableInitHandler")
      .Method<&ILuaTableInitHandler::OnRunBefore>("OnRunBefore")
      .Method<&ILuaTableInitHandler::OnAwakeBefore>("OnAwakeBefore")
      .Method<&ILuaTableInitHandler::OnAwakeAffer>("OnAwakeAffer");
  types.Add<ILuaInitHandler>("UI.ILuaInitHandler")
      .Method<&ILuaInitHandler::OnInit>("OnInit")
      .Method<&ILuaInitHandler::OnUninit>("OnUninit");

  types.Add<LuaBehaviour, Behaviour>("Lua.LuaBehaviour");
  using Param = LuaBehaviour::CustomParam;
  types.Add<Param>("Lua.LuaBehaviour.CustomParam")
      .Constructor<>()
      .Field<&Param::key>("key")
      .Field<&Param::is_string>("is_string")
      .Field<&Param::value1>("value1")
      .Field<&Param::value2>("value2");

  types.Add<LuaFrameForwarder, Behaviour, ILuaTableInitHandler>("Lua.LuaFrameForwarder");
  types.Add<LuaUpdateBehaviour, LuaFrameForwarder>("Lua.LuaUpdateBehaviour");
  types.Add<LuaLateUpdateBehavior, LuaFrameForwarder>("Lua.LuaLateUpdateBehavior");
  types.Add<LuaFixedUpdateBehaviour, LuaFrameForwarder>("Lua.LuaFixedUpdateBehaviour");

  types.Add<LuaFieldListBehaviour, Behaviour, ILuaTableInitHandler>("Lua.LuaFieldListBehaviour")
      .Saved<&LuaFieldListBehaviour::Fields>("_fields")
      .Property<&LuaFieldListBehaviour::Fields>("Fields");
  using Field = LuaFieldListBehaviour::FieldComponent;
  types.Add<Field>("Lua.LuaFieldListBehaviour.FieldComponent")
      .Constructor<>()
      .Saved<&Field::_fieldName>("_fieldName")
      .Property<&Field::FieldName, &Field::SetFieldName>("FieldName")
      .Field<&Field::FieldType>("FieldType")
      .Field<&Field::FieldValue>("FieldValue")
      .Method<&Field::GetField>("GetField");
});

}  // namespace
}  // namespace quorlen
