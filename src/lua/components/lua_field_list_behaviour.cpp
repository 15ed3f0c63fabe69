/*
 * Resolves each configured field to an object or component and writes it into the script's table.
 */
#include "lua/components/lua_field_list_behaviour.h"

#include "platform/reflect/type_info.h"
#include "platform/script/script.h"

namespace quorlen {

std::string LuaFieldListBehaviour::FieldComponent::FieldName() const {
  return _fieldName.empty() && FieldValue ? FieldValue->Name() : _fieldName;
}

Ref<Object> LuaFieldListBehaviour::FieldComponent::GetField() const {
  const TypeInfo* type = TypeInfo::Find(FieldType);
  // A missing object stays null whatever the type, while a type name that is not found gives null.
  if (!FieldValue || FieldType.empty() || type == classOf<SceneObject>) return FieldValue;
  return type ? FieldValue->GetComponent(*type) : nullptr;
}

void LuaFieldListBehaviour::OnRunBefore(const ScriptTable& table) {
  // Runs over a copy, so changes to `Fields` meanwhile cannot disturb the loop.
  for (const auto& field : std::vector(Fields)) {
    if (field) table.Set(field->FieldName(), field->GetField());
  }
}

}  // namespace quorlen
