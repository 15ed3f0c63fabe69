/*
 * Describes the Lua components to the reflection layer: their names, bases, fields and callable
 * methods. `kTypes` registers one function that runs the two helpers and then adds the hook
 * interfaces and the remaining components. The strings are separate from the C++ names and some
 * carry a prefix, so renaming a class does not rename its described type. Members are listed on
 * the class that declares them, and subclasses name that class as their base.
 */
#include "lua/components/lua_behaviour.h"
#include "lua/components/lua_call_function.h"
#include "lua/components/lua_execute_command.h"
#include "lua/components/lua_field_list_behaviour.h"
#include "lua/components/lua_frame_forwarders.h"
#include "lua/components/lua_pointer_forwarders.h"
#include "platform/reflect/type.h"

namespace quorlen {

// A static member of the class because the fields it lists are private. `_script` is reachable
// both as a field and through `ScriptName`, while `LuaTable` has no setter and can only be read.
void LuaBehaviour::Describe(Type<LuaBehaviour>& type) {
  type.Field<&LuaBehaviour::_isGlobal>("_isGlobal")
      .Field<&LuaBehaviour::_script>("_script")
      .Field<&LuaBehaviour::_customParams>("_customParams")
      .Property<&LuaBehaviour::ScriptName, &LuaBehaviour::SetScriptName>("ScriptName")
      .Property<&LuaBehaviour::LuaTable>("LuaTable");
}

namespace {

// The forwarder templates between the event families and the final classes are not described. Each
// final class therefore names its event family as its direct base and lists `_lua` itself.
void DescribePointerForwarders(Types& types) {
  types.Add<PointerEvents, Behaviour>("UI.PointerEvents")
      .Method<&PointerEvents::OnPointerClick>("OnPointerClick")
      .Method<&PointerEvents::OnPointerDown>("OnPointerDown")
      .Method<&PointerEvents::OnPointerEnter>("OnPointerEnter")
      .Method<&PointerEvents::OnPointerExit>("OnPointerExit")
      .Method<&PointerEvents::OnPointerUp>("OnPointerUp");
  types.Add<DragEvents, Behaviour>("UI.DragEvents")
      .Method<&DragEvents::OnBeginDrag>("OnBeginDrag")
      .Method<&DragEvents::OnDrag>("OnDrag")
      .Method<&DragEvents::OnEndDrag>("OnEndDrag");

  types.Add<LuaBehaviourMouseClickHandler, PointerEvents>("Framework.UI.LuaBehaviourMouseClickHandler")
      .Field<&LuaBehaviourMouseClickHandler::_lua>("_lua");
  types.Add<LuaBehaviourMouseDragHandler, DragEvents>("Framework.UI.LuaBehaviourMouseDragHandler")
      .Field<&LuaBehaviourMouseDragHandler::_lua>("_lua");
  // Adds one field for each default name, here five from "onPointerClick" to "onPointerUp". Each
  // field holds the replacement for that name, so changing an entry of `kFunctionNames` also
  // changes the field's name.
  DescribeFunctionNames(
      types.Add<LuaMousePointClickHandler, PointerEvents, ILuaInitHandler>("UI.LuaMousePointClickHandler"));
  // The same for the three drag names.
  DescribeFunctionNames(types.Add<LuaMouseDragHandler, DragEvents, ILuaInitHandler>("UI.LuaMouseDragHandler"));
}

void DescribeTriggers(Types& types) {
  // `Call` is described here once for all the single-function triggers below that derive from it.
  types.Add<BaseLuaCallFunction, Behaviour>("BaseLuaCallFunction")
      .Field<&BaseLuaCallFunction::_functionName>("_functionName")
      .Field<&BaseLuaCallFunction::_functionParm>("_functionParm")
      .Method<&BaseLuaCallFunction::Call>("Call");
  types.Add<LuaCallFunction, BaseLuaCallFunction>("LuaCallFunction")
      .Field<&LuaCallFunction::_luaBehaviour>("_luaBehaviour");
  // Has no field for a script object, since its table arrives through `OnInit`.
  types.Add<GetLuaCallFunction, BaseLuaCallFunction, ILuaInitHandler>("GetLuaCallFunction");
  types.Add<ButtonLuaEventTrigger, LuaCallFunction>("ButtonLuaEventTrigger");
  types.Add<ButtonGetLuaEventTrigger, GetLuaCallFunction>("ButtonGetLuaEventTrigger");

  // `Call` goes through a lambda that unpacks `Varargs`, so a call with two arguments reaches the
  // script function as one list of two values.
  types.Add<LuaCallFunctionArgs, Behaviour>("LuaCallFunctionArgs")
      .Field<&LuaCallFunctionArgs::_functionName>("_functionName")
      .Field<&LuaCallFunctionArgs::_lua>("_lua")
      .Method<[](const LuaCallFunctionArgs& self, const Varargs& args) { self.Call(args.values); }>("Call");
  types.Add<LuaToggleEventTrigger, LuaCallFunctionArgs>("LuaToggleEventTrigger");

  // `Init` and `Uninit` are callable because this class is no `ILuaInitHandler`: whoever uses it
  // without the button has to hand it the table, unless `_useCustom` is set.
  types.Add<LuaExecuteCommand, Behaviour>("LuaExecuteCommand")
      .Field<&LuaExecuteCommand::_commandName>("_commandName")
      .Field<&LuaExecuteCommand::_useCustom>("_useCustom")
      .Field<&LuaExecuteCommand::_customParm>("_customParm")
      .Method<&LuaExecuteCommand::Init>("Init")
      .Method<&LuaExecuteCommand::Uninit>("Uninit")
      .Method<&LuaExecuteCommand::Execute>("Execute");
  // Gets its table through the hook interface instead.
  types.Add<ButtonLuaExecuteCommand, LuaExecuteCommand, ILuaInitHandler>("ButtonLuaExecuteCommand");
}

const TypeModule kTypes([](Types& types) {
  DescribePointerForwarders(types);
  DescribeTriggers(types);

  types.Add<ILuaTableInitHandler>("Lua.ILuaTableInitHandler")
      .Method<&ILuaTableInitHandler::OnRunBefore>("OnRunBefore")
      .Method<&ILuaTableInitHandler::OnAwakeBefore>("OnAwakeBefore")
      .Method<&ILuaTableInitHandler::OnAwakeAffer>("OnAwakeAffer");
  // Types above already name this interface as a base. They refer to it by its C++ type, not by
  // this string.
  types.Add<ILuaInitHandler>("UI.ILuaInitHandler")
      .Method<&ILuaInitHandler::OnInit>("OnInit")
      .Method<&ILuaInitHandler::OnUninit>("OnUninit");

  // Its members are listed in `LuaBehaviour::Describe`.
  types.Add<LuaBehaviour, Behaviour>("Lua.LuaBehaviour");
  using Param = LuaBehaviour::CustomParam;
  // `is_string` decides which value counts: `value1` when true, `value2` otherwise. The other one
  // is ignored when the table is filled.
  types.Add<Param>("Lua.LuaBehaviour.CustomParam")
      .Constructor<>()
      .Field<&Param::key>("key")
      .Field<&Param::is_string>("is_string")
      .Field<&Param::value1>("value1")
      .Field<&Param::value2>("value2");

  // No function name is listed for this family, as each subclass fixes its own in its constructor.
  types.Add<LuaFrameForwarder, Behaviour, ILuaTableInitHandler>("Lua.LuaFrameForwarder");
  types.Add<LuaUpdateBehaviour, LuaFrameForwarder>("Lua.LuaUpdateBehaviour");
  types.Add<LuaLateUpdateBehavior, LuaFrameForwarder>("Lua.LuaLateUpdateBehavior");
  types.Add<LuaFixedUpdateBehaviour, LuaFrameForwarder>("Lua.LuaFixedUpdateBehaviour");

  // Both names lead to the same list: `_fields` in saved data, `Fields` as a property.
  types.Add<LuaFieldListBehaviour, Behaviour, ILuaTableInitHandler>("Lua.LuaFieldListBehaviour")
      .Saved<&LuaFieldListBehaviour::Fields>("_fields")
      .Property<&LuaFieldListBehaviour::Fields>("Fields");
  using Field = LuaFieldListBehaviour::FieldComponent;
  // The saved name is the raw one, while the property falls back on the object. With an empty
  // `_fieldName` and an object called "Panel", `FieldName` reads "Panel" and the saved text stays
  // empty.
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
