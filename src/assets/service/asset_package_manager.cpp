/*
 * Loads assets and script bytes from the package and remembers both. Assets pass through `Keep`,
 * which holds a reference to each for the rest of the run, while script bytes go into a map behind
 * a mutex. `Init` has to come first, because it sets the pointer that `AssetsPackage` checks and
 * hands out.
 */
#include "assets/service/asset_package_manager.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/script/script.h"

namespace quorlen {
namespace {

// Room reserved up front, so the first 5000 scripts go in without a rehash; more still fit.
constexpr size_t kScriptCapacity = 5000;

AssetPackage* package = nullptr;
// These references are what keeps an unload from finding the assets unused.
std::unordered_set<Ref<Object>> loaded;

std::mutex scriptsLock;
std::unordered_map<std::string, ScriptBytes> scripts;

// Returns a shared pointer, so the bytes stay valid after the lock is released, even if `Init`
// clears the map.
ScriptBytes CachedScript(const std::string& location) {
  const std::lock_guard lock(scriptsLock);
  const auto found = scripts.find(location);
  return found == scripts.end() ? nullptr : found->second;
}

// The set holds one reference however often an asset is loaded, and an empty result is passed on
// without being stored.
Ref<Object> Keep(Ref<Object> asset) {
  if (asset) loaded.insert(asset);
  return asset;
}

}  // namespace

void AssetPackageManager::Init() {
  package = AssetPackage::Find(kPackageName);
  // `AssetsPackage` throws if the lookup gave null, so `Init` then ends before it touches the
  // cache.
  Scenes::SetContent(&AssetsPackage());
  {
    // The scope ends the lock before the loop below, whose calls take the same non-recursive
    // mutex.
    const std::lock_guard lock(scriptsLock);
    scripts.clear();
    scripts.reserve(kScriptCapacity);
  }
  for (const std::string& location : package->LocationsTagged("thread")) LoadLuaScripts(location);
}

AssetPackage& AssetPackageManager::AssetsPackage() {
  if (!package) throw InvalidOperationError("the asset package is not ready");
  return *package;
}

const std::string& AssetPackageManager::Version() { return AssetsPackage().Version(); }

std::string AssetPackageManager::Normalize(std::string_view location) { return ReplaceAll(location, "\\", "/"); }

ScriptBytes AssetPackageManager::LoadLuaScripts(std::string_view name) {
  const std::string location = Normalize(name);
  if (!MainThread::IsCurrent()) return CachedScript(location);
  if (!AssetsPackage().Contains(location)) return nullptr;
  ScriptBytes bytes = CachedScript(location);
  // The read happens outside the lock, so lookups from other threads need not wait for it. A
  // failed read is not cached, and the next call tries again.
  if (!bytes && LogErrors([&] { bytes = std::make_shared<const std::string>(package->Read(location)); })) {
    const std::lock_guard lock(scriptsLock);
    scripts.emplace(location, bytes);
  }
  return bytes;
}

Ref<Object> AssetPackageManager::LoadAssetSync(std::string_view location) {
  AssetPackage& source = AssetsPackage();
  Ref<Object> asset;
  LogErrors([&] { asset = LoadReferenced(source, Normalize(location)); });
  return Keep(asset);
}

Callback<void(Ref<Object>)> AssetPackageManager::CallWhileAlive(ScriptFunction function,
                                                                Ref<Object> (*cast)(const Ref<Object>&)) {
  return [function = std::move(function), cast](Ref<Object> asset) {
    if (function.IsAlive()) function.Call(cast(asset));
  };
}

Routine AssetPackageManager::LoadObjectAsync(std::string location, Callback<void(Ref<Object>)> callback) {
  location = Normalize(location);
  if (!AssetsPackage().Contains(location)) co_return callback(nullptr);
  const std::shared_ptr<AssetLoad> load = package->LoadAsync(location);
  co_await load;
  // A failed load still goes on to the callback, so the caller is not left waiting.
  if (!load->Succeeded()) Log::Write(LogType::Error, Log::Excerpt(load->ErrorText()));
  callback(Keep(load->asset));
}

}  // namespace quorlen
