/*
 * Turns each record into a call of the script function "dataBind" and keeps the matching
 * "dataUnbind" call as an action. OnInit stores how to bind to its table, ResetBind undoes the old
 * bindings and then runs that, and OnUninit undoes them and forgets the table.
 */
#include "ui/lua/data_binding.h"

#include "lua/host/lua_service.h"

namespace quorlen {

std::string BindFieldData::SourceType() const { return Source ? TypeName(typeid(*Source)) : ""; }

std::string BindFieldData::InstanceID() const {
  return fmt::format("{}_{}_{}_{}_{}", _id, Source ? Source->InstanceId() : 0, SourceFieldType, SourceFieldName,
                     TargetFieldName);
}

std::string BindFieldData::ToString() const {
  return fmt::format("{}.{}.{}.{}.{}.{}.{}", _id, Value(Source).ToString(), SourceType(), SourceFieldType,
                     SourceFieldName, TargetFieldName, InstanceID());
}

void BindingHelper::ReadFunctions() {
  static bool read = false;
  // The flag is set before the lookup, which therefore happens once; a function not found then is
  // logged at each later call.
  if (std::exchange(read, true)) return;
  _bind = LuaService::Get<ScriptFunction>("dataBind");
  _unbind = LuaService::Get<ScriptFunction>("dataUnbind");
}

void BindingHelper::Bind(const ScriptTable& table, const std::shared_ptr<BindFieldData>& data) {
  ReadFunctions();
  if (!_bind.IsAlive()) return Log::Error("绑定函数不存在!");
  _bind.Call(table, data);
}

void BindingHelper::Unbind(const ScriptTable& table, const std::shared_ptr<BindFieldData>& data) {
  ReadFunctions();
  if (!_unbind.IsAlive()) return Log::Error("解绑函数不存在!");
  _unbind.Call(table, data);
}

void DataBinding::OnInit(const ScriptTable& table) {
  _bind = [this, table] {
    // Walks a copy, since a script may change `_binds`, and checks before each record whether a
    // script has destroyed this object.
    for (const auto& record : std::vector(_binds)) {
      if (!IsAlive()) return;
      if (record) LogErrors([&] { Bind(table, *record); });
    }
  };
  ResetBind();
}

void DataBinding::OnUninit() {
  RunUnbind();
  _bind = nullptr;
}

void DataBinding::ResetBind() {
  if (RunUnbind() && _bind) _bind();
}

bool DataBinding::RunUnbind() {
  bool succeeded = true;
  // The list is emptied first, so a script that destroys this object from here does not run an
  // action twice. With `&=` the remaining actions still run after a failure.
  for (const Action& unbind : std::exchange(_unbind, {})) succeeded &= LogErrors(unbind);
  return succeeded;
}

void DataBinding::Bind(const ScriptTable& table, const BindFieldData& record) {
  const auto copy = std::make_shared<BindFieldData>(record);
  // Only the copy gets the full target name; the record keeps the short one for the next bind.
  // Unbind receives the same copy, and with it the name that was bound.
  copy->TargetFieldName = GetTargetFileName(record.TargetFieldName);
  BindingHelper::Bind(table, copy);
  Action unbind = [table, copy] { BindingHelper::Unbind(table, copy); };
  // A script that destroyed this object while it bound has already seen the rest unbound.
  if (!IsAlive()) return unbind();
  _unbind.push_back(std::move(unbind));
}

void ItemDataBinding::SetIndex(int index) {
  // Going from 2 to 5 unbinds "list.2.title" and binds "list.5.title" for the root name "list".
  // Before OnInit only the index changes, as there is no table to bind to.
  if (std::exchange(_index, index) != index) ResetBind();
}

std::string ItemDataBinding::GetTargetFileName(const std::string& fieldName) const {
  return fmt::format("{}.{}.{}", _rootName, _index, fieldName);
}

}  // namespace quorlen
