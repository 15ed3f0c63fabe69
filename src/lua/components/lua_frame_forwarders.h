/*
 * Forwards the engine's three per-frame callbacks to script functions of fixed names. The shared
 * base finds and calls the function, and each subclass supplies a name and overrides one callback.
 */
#pragma once

#include "lua/components/lua_hooks.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Calls one per-frame function of the script on its object, with the time that has passed.
class LuaFrameForwarder : public Behaviour, public ILuaTableInitHandler {
 public:
  // Too early to look for the function, as the script that defines it has not run yet.
  void OnRunBefore(const ScriptTable&) override {}
  // Runs before the script's own awake, so a function that awake assigns is not picked up.
  void OnAwakeBefore(const ScriptTable& table) override;
  void OnAwakeAffer(const ScriptTable&) override {}

 protected:
  explicit LuaFrameForwarder(const char* functionName) : _functionName(functionName) {}

  void Forward() const;
  void Destroyed() override { Uninit(); }

 private:
  void Uninit();

  Callback<void(float)> _function;
  // Only the pointer is kept, so the name must outlive the component, as a string literal does.
  const char* _functionName;
  Subscription _vmEnd;
};

class LuaUpdateBehaviour : public LuaFrameForwarder {
 public:
  LuaUpdateBehaviour() : LuaFrameForwarder("update") {}

 private:
  void Update() override { Forward(); }
};

class LuaLateUpdateBehavior : public LuaFrameForwarder {
 public:
  LuaLateUpdateBehavior() : LuaFrameForwarder("lateUpdate") {}

 private:
  void LateUpdate() override { Forward(); }
};

class LuaFixedUpdateBehaviour : public LuaFrameForwarder {
 public:
  LuaFixedUpdateBehaviour() : LuaFrameForwarder("fixedUpdate") {}

 private:
  void FixedUpdate() override { Forward(); }
};

}  // namespace quorlen
