/*
 * Registers the asset types by name for scripts and attaches help texts to the methods of
 * `AssetHelper`. Two adapters written as lambdas reshape manager functions whose C++ results do
 * not suit registration as they are. The other entries point straight at the C++ members.
 */
#include "assets/service/asset_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// Scripts may pass an `isCache` argument after those described here; it changes nothing.
const TypeModule kTypes([](Types& types) {
  using Manager = AssetPackageManager;
  // Everything listed here is static, so no constructor is described. A registered method has to
  // be one concrete function, which is why the templated load appears as its `Object` version.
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
        // Kept in a variable so that both halves of the pair come from the same lookup.
        const ScriptBytes bytes = Manager::LoadLuaScripts(name);
        // The flag tests the pointer and not the length, so a script file with no content still
        // counts as found; a name without a script gives false and null.
        return std::pair(bytes != nullptr, bytes);
      }>("LoadLuaScripts");

  // The order of this chain matters: a `Doc` describes the method added just before it, and its
  // braced names follow that method's arguments.
  types.Add<AssetHelper>("AssetHelper")
      .About("The entry to the game's assets, by location (\"Assets/AssetsPackages/prefabs/ui/Hello.prefab\").")
      .Method<&AssetHelper::LoadAsset<Object>>("LoadAsset")
      .Doc("Loads the asset now; nil when there is none.", {"location"})
      .Method<&AssetHelper::AsynLoadAsset<Object>>("AsynLoadAsset")
      .Doc(
          "Loads the asset and calls back with it; with nil for a damaged file, or at once for a location that is "
          "not listed.",
          {"location", "onLoaded"})
      .Method<&AssetHelper::CancelLoadAsset>("CancelLoadAsset")
      .Doc("Stops the loads of that location under way: their callbacks never run.", {"location"})
      .Method<&AssetHelper::UnloadUnusedAssets>("UnloadUnusedAssets")
      .Doc("Unloads the assets that nothing refers to.")
      .Method<&AssetHelper::UnloadAsset>("UnloadAsset")
      .Doc("Ends that asset or template; a later load reads its file again.", {"asset"})
      .Method<&AssetHelper::UnloadAllAsset>("UnloadAllAsset")
      .Doc("Stops every load under way, whose callbacks then never run; despite its name it unloads nothing.")
      .Method<&AssetHelper::SetAssetCachesUnLoad>("SetAssetCachesUnLoad")
      .Doc("Whether the caches unload the bundles that they hold.", {"isUnload"});

  // Unlike the helper, this can be constructed, and each instance tracks its own pending loads.
  // Loading with a callback and cancelling are not listed here; scripts find them on
  // `AssetHelper`.
  types.Add<AssetService>("Asset.AssetService")
      .Constructor<>()
      .Method<&AssetService::LoadAsset>("LoadAsset")
      .Method<&AssetService::SetAssetCachesUnLoad>("SetAssetCachesUnLoad")
      .Method<&AssetService::UnloadUnusedAssets>("UnloadUnusedAssets")
      .Method<&AssetService::UnloadAsset>("UnloadAsset")
      .Method<&AssetService::UnloadAllAsset>("UnloadAllAsset");

  // A new sweeper is idle until `EnableGC`. `SetUnLoad(false)` leaves its routine running without
  // effect, while `DisableGC` stops the routine.
  types.Add<AssetCaches>("AssetCaches")
      .Constructor<>()
      .Method<&AssetCaches::EnableGC>("EnableGC")
      .Method<&AssetCaches::DisableGC>("DisableGC")
      .Method<&AssetCaches::SetUnLoad>("SetUnLoad");
  types.Add<AssetCaches::CoroutineControl, Behaviour>("AssetCaches.CoroutineControl");
});

}  // namespace
}  // namespace quorlen
