#pragma once

#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/script/handles.h"

namespace quorlen {

// A component that takes part in the wake-up of the script on its object.
class ILuaTableInitHandler {
 public:
  virtual ~ILuaTableInitHandler() = default;

  virtual void OnRunBefore(const ScriptTable& table) = 0;
  virtual void OnAwakeBefore(const ScriptTable& table) = 0;
  virtual void OnAwakeAffer(const ScriptTable& table) = 0;
};

// A component that receives its owner's script table, and is told when to drop what it took from it.
class ILuaInitHandler {
 public:
  virtual ~ILuaInitHandler() = default;

  virtual void OnInit(const ScriptTable& table) = 0;
  virtual void OnUninit() = 0;
};

// The hook components that one object had when its script woke up. Those destroyed since are passed over.
class LuaHooks {
 public:
  LuaHooks() = default;
  explicit LuaHooks(SceneObject& object);

  // Before the script runs: gives the table to the hooks, then writes the object's own entries into it.
  void Prepare(const ScriptTable& table) const;
  void AwakeBefore(const ScriptTable& table) const;
  void AwakeAfter(const ScriptTable& table) const;
  // Calls `OnUninit`, once.
  void Release();

 private:
  void Tell(void (ILuaTableInitHandler::*hook)(const ScriptTable&), const ScriptTable& table) const;

  Ref<SceneObject> _object;
  std::vector<Ref<ILuaTableInitHandler>> _tableHandlers;
  std::vector<Ref<ILuaInitHandler>> _initHandlers;
};

}  // namespace quorlen
