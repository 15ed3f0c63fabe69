#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua/host/lua_script_loader.h"
#include "platform/script/plain_data.h"

namespace quorlen {

// A battle VM: independent of the main one, with the script roots and the start module that `ThreadForFight` names.
// A table of another VM enters it as a copy, also as an `env`.
class ThreadList {
 public:
  // Runs the start module, and raises its error. `name` is the VM's.
  explicit ThreadList(ScriptVm::Threading threading = ScriptVm::Threading::MainOnly,
                      std::string name = "a script's ThreadList VM");

  // One run of the global function "ThreadForFight", on the calling thread. Does nothing after `OnDispose`.
  void GoLua(const std::optional<std::string>& svrData, const PlainData& parma) const;
  void OnDispose() { _vm.reset(); }

  // These raise after `OnDispose`.
  ScriptVm& Vm() const;
  std::vector<Value> DoFile(const std::string& filename, const ScriptTable& env = {}) const;
  std::vector<Value> DoString(std::string_view script, const std::string& chunkName, const ScriptTable& env = {}) const;

  // The module's bytes; null when no root has it.
  ScriptBytes CustomLoader(const std::string& filePath) const { return _loaders.Find(filePath); }

  // What a run receives for a request's first argument.
  static std::optional<std::string> TextOrNil(const Value& svrDataTable);

 private:
  LuaLoaderChain _loaders;
  std::unique_ptr<ScriptVm> _vm;
};

}  // namespace quorlen
