/*
 * Starts loads as routines and files their handles by location, so that a later cancel can find
 * and stop them. The subscriptions made in the constructor answer atlas requests and log
 * registrations.
 */
#include "assets/service/asset_service.h"

#include "platform/base/text.h"
#include "platform/render/sprite.h"

namespace quorlen {
namespace {

// `UI\Hello.prefab` and `ui/hello.prefab` share one key, so a cancel finds the load under either
// spelling.
std::string KeyOf(std::string_view location) { return ToLower(AssetPackageManager::Normalize(location)); }

void LoadAtlas(const std::string& tag, const SpriteAtlas::Reply& reply) {
  // The tag `icons` gives `Assets/AssetsPackages/Atlas/atlas_icons/icons.spriteatlas`.
  const std::string location = fmt::format("Assets/AssetsPackages/Atlas/atlas_{0}/{0}.spriteatlas", tag);
  if (const auto atlas = AssetPackageManager::LoadAssetSync(location).As<SpriteAtlas>()) reply(atlas);
}

void LogAtlas(const Ref<SpriteAtlas>& atlas) { Log::Info("Registered {}.", atlas->Name()); }

}  // namespace

AssetService::AssetService()
    : _atlasRequests(SpriteAtlas::OnRequested().Subscribe(&LoadAtlas)),
      _atlasRegistrations(SpriteAtlas::OnRegistered().Subscribe(&LogAtlas)) {}

void AssetService::StartLoad(std::string_view location, Routine load) {
  // A handle whose load has finished may stay in the map until the next load starts.
  std::erase_if(_pending, [](const auto& entry) { return entry.second->IsDone(); });
  if (RoutineHandle running = _driver.Runtime->StartRoutine(std::move(load))) {
    _pending.emplace(KeyOf(location), std::move(running));
  }
}

// One location may have several loads. Each turn takes an entry out before stopping it, until none
// is left.
void AssetService::CancelLoadAsset(std::string_view location) {
  while (const auto entry = _pending.extract(KeyOf(location))) entry.mapped()->Stop();
}

void AssetService::UnloadAllAsset() {
  _pending.clear();
  _driver.Reset(nullptr);
}

void AssetService::UnloadUnusedAssets() { AssetSource::UnloadUnusedEverywhere(); }

void AssetService::UnloadAsset(Object* asset) {
  if (!asset) return;
  const auto* object = dynamic_cast<const SceneObject*>(asset);
  // A scene object passes only as a template, and anything else only as an `Asset`; otherwise this
  // throws before anything is destroyed.
  if (object ? !object->IsTemplate() : !dynamic_cast<const Asset*>(asset)) {
    throw InvalidCastError("only an asset or a template can be unloaded");
  }
  asset->DestroyImmediate();
}

}  // namespace quorlen
