#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua/host/lua_script_loader.h"
#include "platform/base/event.h"
#include "platform/script/script.h"
#include "platform/script/script_vm.h"

namespace quorlen {

// The host of the main Lua VM. What needs the VM raises while there is none. A chunk's error reaches the caller.
class LuaService {
 public:
  using Results = std::vector<Value>;
  static constexpr const char* kDefaultChunkName = "CsScript";

  // `Uninit`, then `Init`.
  static void Startup();
  static void Init();
  // Raises `OnUninitBefore` and ends the VM. It refuses, with an error, while a typed callback is still alive. A script
  // that is running goes on until it returns, but its handles are dead from here on.
  static void Uninit();
  static void Stopped() { Uninit(); }
  static bool IsRunning() { return _vm != nullptr; }
  // Where every holder of a typed callback drops it.
  static inline Event<> OnUninitBefore;

  // Lets go of the script values that the host has dropped. `FullGc` then collects garbage.
  static void LuaGC();
  static void FullGc();

  static ScriptVm& Vm();
  static const ScriptTable& Global() { return _global; }
  static ScriptTable NewTable() { return Vm().NewTable(); }
  // A table that falls back to the global one for what it lacks.
  static ScriptTable NewTableAtGlobal();

  static bool ExistsScript(const std::string& fileName) { return _loaders.Find(fileName) != nullptr; }
  // `luaTable`, when given, is the chunk's environment.
  static Results DoFile(const std::string& filename, const ScriptTable& luaTable = {});
  static Results DoString(std::string_view script, const std::string& chunkName = kDefaultChunkName,
                          const ScriptTable& luaTable = {});
  // Compile without running. `T` is a `Callback`.
  template <class T>
  static T LoadFile(const std::string& filename, const ScriptTable& luaTable = {}) {
    return LoadString<T>(*_loaders.Require(filename), filename, luaTable);
  }
  template <class T>
  static T LoadString(std::string_view chunk, const std::string& chunkName, const ScriptTable& luaTable = {}) {
    return Vm().Compile(chunk, chunkName, luaTable).As<T>();
  }

  // Runs the module in a new table of its own, which `init` fills first and which gets "getSelf".
  static Results LuaBehaviourTable(const std::string& path, ScriptTable& table,
                                   const Callback<void(const ScriptTable&)>& init);

  // The global table, by dotted path and by key.
  template <class T>
  static T Get(std::string_view path) {
    return _global.GetPath<T>(path);
  }
  template <class TKey, class TValue>
  static TValue Get(const TKey& key) {
    return _global.Get<TValue>(key);
  }
  template <class TKey, class TValue>
  static void Set(const TKey& key, const TValue& value) {
    _global.Set(key, value);
  }
  template <class T>
  static bool ContainsKey(const T& key) {
    return _global.Contains(key);
  }

 private:
  static void CloseAtShutdown();

  static inline std::unique_ptr<ScriptVm> _vm;
  static inline LuaLoaderChain _loaders;
  static inline ScriptTable _global;
};

// The host's side of the scripts' global function "executeCommand".
class LuaCommandHerlper {
 public:
  template <class T>
  using ExecuteCommandAction = Callback<void(const std::string& command, const T& parameter)>;

  // Does nothing while the scripts have no such function. An error is logged.
  template <class T>
  static void Execute(const std::string& name, const T& parm) {
    LogErrors([&] {
      if (const auto execute = LuaService::Get<ExecuteCommandAction<T>>("executeCommand")) execute(name, parm);
    });
  }
};

}  // namespace quorlen
