#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lua/components/lua_hooks.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Puts chosen objects or components into the table of the script on its object, before that runs.
class LuaFieldListBehaviour : public Behaviour, public ILuaTableInitHandler {
 public:
  struct FieldComponent {
    // `_fieldName`, or the object's name where that is empty.
    std::string FieldName() const;
    void SetFieldName(std::string name) { _fieldName = std::move(name); }
    // The object itself or, where `FieldType` names another type, its component of that type.
    Ref<Object> GetField() const;

    std::string _fieldName;
    std::string FieldType;
    Ref<SceneObject> FieldValue;
  };

  void OnRunBefore(const ScriptTable& table) override;
  void OnAwakeBefore(const ScriptTable&) override {}
  void OnAwakeAffer(const ScriptTable&) override {}

  std::vector<std::shared_ptr<FieldComponent>> Fields;
};

}  // namespace quorlen
