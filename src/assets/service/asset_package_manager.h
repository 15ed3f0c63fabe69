#pragma once

#include <string>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/package/asset_package.h"
#include "platform/script/script_vm.h"

namespace quorlen {

// The game's one asset package, and the cache of its scripts' bytes. In a location a backslash counts as "/". One that
// the package does not list gives none; so does a damaged file, which is logged. What is loaded stays loaded.
class AssetPackageManager {
 public:
  static constexpr const char* kPackageName = "DefaultPackage";

  // Takes the package, which must be initialised, and caches the scripts tagged "thread".
  static void Init();
  // Both raise before `Init`, as do the loads.
  static AssetPackage& AssetsPackage();
  static const std::string& Version();

  // From any thread; off the main one only cached scripts are found.
  static ScriptBytes LoadLuaScripts(std::string_view name);
  static Ref<Object> LoadAssetSync(std::string_view location);
  // For a location that is not listed, calls back in its first step.
  // A script's function is called only while its VM lives, and a pending load does not keep that VM from ending.
  template <class T = Object>
  static Routine LoadAssetAsync(std::string location, Callback<void(Ref<T>)> callback) {
    if (const ScriptFunction* function = callback.Script()) {
      return LoadObjectAsync(std::move(location), CallWhileAlive(*function, [](const Ref<Object>& asset) {
                               return Ref<Object>(asset.As<T>());
                             }));
    }
    return LoadObjectAsync(std::move(location), [callback](Ref<Object> asset) {
      if (callback) callback(asset.As<T>());
    });
  }

  // "/" for every backslash.
  static std::string Normalize(std::string_view location);

 private:
  static Routine LoadObjectAsync(std::string location, Callback<void(Ref<Object>)> callback);
  static Callback<void(Ref<Object>)> CallWhileAlive(ScriptFunction function, Ref<Object> (*cast)(const Ref<Object>&));
};

}  // namespace quorlen
