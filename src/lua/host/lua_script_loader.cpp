/*
 * Finds a script's bytes by module name. The chain asks its loaders in turn, and a loader tries
 * its root folders in turn; the first hit ends the search.
 */
#include "lua/host/lua_script_loader.h"

#include <fmt/core.h>

#include "assets/service/asset_package_manager.h"
#include "platform/base/text.h"

namespace quorlen {

// Order matters: where two roots hold the same file, the earlier one wins.
std::vector<std::string> LuaConst::LuaLoadPaths = {"Assets/LuaScripts/base",          "Assets/LuaScripts/game/protocol",
                                                   "Assets/LuaScripts/base/observer", "Assets/LuaScripts/framework",
                                                   "Assets/LuaScripts/game",          "Assets/LuaScripts/fight"};

ScriptBytes LuaScriptLoader::Load(const std::string& fileName) {
  // Every dot becomes a slash, so "ui.login" is looked up as "ui/login.lua.bytes", and a name must
  // come without its extension.
  const std::string file = ReplaceAll(fileName, ".", "/") + ".lua.bytes";
  for (size_t i = 0; i < _path.size(); ++i) {
    if (ScriptBytes bytes = AssetPackageManager::LoadLuaScripts(JoinPath(_path[i], file))) return bytes;
  }
  return nullptr;
}

ScriptBytes LuaLoaderChain::Find(const std::string& module) const {
  for (const auto& loader : _loaders) {
    if (ScriptBytes bytes = loader->Load(module)) return bytes;
  }
  return nullptr;
}

// For callers that cannot go on without the script: a miss raises here, where `Find` returns null.
ScriptBytes LuaLoaderChain::Require(const std::string& module) const {
  ScriptBytes bytes = Find(module);
  if (!bytes) throw KeyNotFoundError(fmt::format("no script '{}' under the script roots", module));
  return bytes;
}

}  // namespace quorlen
