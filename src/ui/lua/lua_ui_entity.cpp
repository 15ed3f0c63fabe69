/*
 * Binds the entity's own object when it is initialised, and each element that joins while `_table`
 * is set, through the DataBinding on that object if it has one.
 */
#include "ui/lua/lua_ui_entity.h"

#include "ui/lua/data_binding.h"
#include "ui/lua/lua_ui_form.h"

namespace quorlen {
namespace {

void Bind(const UIElement& element, const ScriptTable& table) {
  if (const auto binding = element.GetComponent<DataBinding>(); binding && table) binding->OnInit(table);
}

void Unbind(const UIElement& element) {
  if (const auto binding = element.GetComponent<DataBinding>()) binding->OnUninit();
}

}  // namespace

ScriptTable LuaUIEntity::FormTable() const {
  const auto* form = dynamic_cast<const LuaUIForm*>(Form().get());
  // Null without a form or for one of another class; Bind then does nothing.
  return form ? form->LuaTable() : nullptr;
}

void LuaUIEntity::OnInit(UIEntity&) { OnInit(FormTable()); }

void LuaUIEntity::OnInit(const ScriptTable& table) {
  _table = table;
  Bind(*this, FormTable());
}

void LuaUIEntity::OnUninit() {
  // Cleared first, so that an element joining while the scripts unbind is not bound.
  _table = nullptr;
  Unbind(*this);
}

void LuaUIEntity::OnAddElement(UIElement& ui) {
  if (!_table) return;
  Log::Info("OnAddElement  {}", ui.Name());
  Bind(ui, _table);
}

void LuaUIEntity::OnRemoveElement(UIElement& ui) { Unbind(ui); }

}  // namespace quorlen
