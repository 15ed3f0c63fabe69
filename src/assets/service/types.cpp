#include "assets/service/asset_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// Scripts may pass an `isCache` argument after those described here; it changes nothing.
const TypeModule kTypes([](Types& types) {
  using Manager = AssetPackageManager;
  types.Add<Manager>("AssetPackageManager")
      .Method<&Manager::Init>("Init")
      .Property<&Manager::Version>("Version")
      // A package lives as long as the process, so nothing has to own it.
      .Property<[] { return std::shared_ptr<AssetPackage>(&Manager::AssetsPackage(), [](AssetPackage*) {}); }>(
          "AssetsPackage")
      .Method<&Manager::LoadAssetSync>("LoadAssetSync")
      .Method<&Manager::LoadAssetAsync<Object>>("LoadAssetAsync")
      .AnyThread()
      .Method<[](std::string_view name) {
        const ScriptBytes bytes = Manager::LoadLuaScripts(name);
        return std::pair(bytes != nullptr, bytes);
      }>("LoadLuaScripts");

  types.Add<AssetHelper>("AssetHelper")
      .Method<&AssetHelper::LoadAsset<Object>>("LoadAsset")
      .Method<&AssetHelper::AsynLoadAsset<Object>>("AsynLoadAsset")
      .Method<&AssetHelper::CancelLoadAsset>("CancelLoadAsset")
      .Method<&AssetHelper::UnloadUnusedAssets>("UnloadUnusedAssets")
      .Method<&AssetHelper::UnloadAsset>("UnloadAsset")
      .Method<&AssetHelper::UnloadAllAsset>("UnloadAllAsset")
      .Method<&AssetHelper::SetAssetCachesUnLoad>("SetAssetCachesUnLoad");

  types.Add<AssetService>("Asset.AssetService")
      .Constructor<>()
      .Method<&AssetService::LoadAsset>("LoadAsset")
      .Method<&AssetService::SetAssetCachesUnLoad>("SetAssetCachesUnLoad")
      .Method<&AssetService::UnloadUnusedAssets>("UnloadUnusedAssets")
      .Method<&AssetService::UnloadAsset>("UnloadAsset")
      .Method<&AssetService::UnloadAllAsset>("UnloadAllAsset");

  types.Add<AssetCaches>("AssetCaches")
      .Constructor<>()
      .Method<&AssetCaches::EnableGC>("EnableGC")
      .Method<&AssetCaches::DisableGC>("DisableGC")
      .Method<&AssetCaches::SetUnLoad>("SetUnLoad");
  types.Add<AssetCaches::CoroutineControl, Behaviour>("AssetCaches.CoroutineControl");
});

}  // namespace
}  // namespace quorlen
