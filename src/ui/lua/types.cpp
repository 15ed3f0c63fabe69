/*
 * Registers the window, entity and data binding types under their "UI." names, with the members
 * that can be reached by name. The two Describe methods list the members of the binding
 * components, and kTypes adds the types with their bases.
 */
#include "platform/reflect/type.h"
#include "ui/lua/data_binding.h"
#include "ui/lua/lua_ui_entity.h"
#include "ui/lua/lua_ui_form.h"
#include "ui/lua/lua_ui_root.h"

namespace quorlen {

// A member function, so it may name the class's own fields whatever their access.
void DataBinding::Describe(Type<DataBinding>& type) {
  type.Field<&DataBinding::_binds>("_binds").Method<&DataBinding::OnInit>("OnInit").Method<&DataBinding::OnUninit>(
      "OnUninit");
}

void ItemDataBinding::Describe(Type<ItemDataBinding>& type) {
  // Index goes through its getter and setter, while _rootName is reached directly as a field.
  type.Field<&ItemDataBinding::_rootName>("_rootName")
      .Property<&ItemDataBinding::Index, &ItemDataBinding::SetIndex>("Index");
}

namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<LuaUIRoot, UIRoot>("UI.LuaUIRoot")
      .Constant("PATH_ENTITY", LuaUIRoot::PATH_ENTITY)
      .Constant("PATH_FORM_INFO", LuaUIRoot::PATH_FORM_INFO)
      .Constant("LUA_SEPARATOR", LuaUIRoot::LUA_SEPARATOR)
      .Constant("PATH_SEPARATOR", LuaUIRoot::PATH_SEPARATOR);
  // CallLuaFunction is a template and has no address until its arguments are fixed. Two forms
  // share the one name: without an argument and with one Value. Another argument count needs its
  // own line here.
  types.Add<LuaUIForm, UIForm>("UI.LuaUIForm")
      .Property<&LuaUIForm::LuaTable>("LuaTable")
      .Method<&LuaUIForm::CallLuaFunction<>>("CallLuaFunction")
      .Method<&LuaUIForm::CallLuaFunction<Value>>("CallLuaFunction");
  types.Add<LuaUIEntity, UIEntity, ILuaInitHandler>("UI.LuaUIEntity");

  types.Add<BindFieldData>("UI.BindFieldData")
      .Constructor<>()
      .Field<&BindFieldData::Source>("Source")
      .Field<&BindFieldData::SourceFieldType>("SourceFieldType")
      .Field<&BindFieldData::SourceFieldName>("SourceFieldName")
      .Field<&BindFieldData::TargetFieldName>("TargetFieldName")
      .Property<&BindFieldData::SourceType>("SourceType")
      .Property<&BindFieldData::InstanceID>("InstanceID")
      .Method<&BindFieldData::ToString>("ToString");
  types.Add<BindingHelper>("UI.BindingHelper")
      .Method<&BindingHelper::Bind>("Bind")
      .Method<&BindingHelper::Unbind>("Unbind");
  // No members are listed for these two here, as their Describe methods above do that.
  types.Add<DataBinding, Behaviour>("UI.DataBinding");
  types.Add<ItemDataBinding, DataBinding>("UI.ItemDataBinding");
});

}  // namespace
}  // namespace quorlen
