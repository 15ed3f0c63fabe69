#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/script/script_vm.h"

namespace quorlen {

struct LuaConst {
  // The main VM's script roots, in search order. A change holds from the next VM on.
  static std::vector<std::string> LuaLoadPaths;
};

class ILuaScriptLoader {
 public:
  virtual ~ILuaScriptLoader() = default;
  // The bytes of the module with that dotted name; null when it has none.
  virtual ScriptBytes Load(const std::string& fileName) = 0;
};

// Finds the module a.b in the asset package as a/b.lua.bytes, under the first of its roots that has it.
class LuaScriptLoader : public ILuaScriptLoader {
 public:
  LuaScriptLoader() : LuaScriptLoader(LuaConst::LuaLoadPaths) {}
  explicit LuaScriptLoader(std::vector<std::string> path) : _path(std::move(path)) {}

  void AddPath(std::string path) { _path.push_back(std::move(path)); }
  ScriptBytes Load(const std::string& fileName) override;

 private:
  std::vector<std::string> _path;
};

// Loaders that are asked in order.
class LuaLoaderChain {
 public:
  LuaLoaderChain() = default;
  explicit LuaLoaderChain(std::shared_ptr<ILuaScriptLoader> loader) : _loaders{std::move(loader)} {}

  // For a module that no loader has, `Find` gives null and `Require` raises.
  ScriptBytes Find(const std::string& module) const;
  ScriptBytes Require(const std::string& module) const;

 private:
  std::vector<std::shared_ptr<ILuaScriptLoader>> _loaders;
};

}  // namespace quorlen
