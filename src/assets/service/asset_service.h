#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "assets/service/asset_caches.h"
#include "assets/service/asset_package_manager.h"
#include "core/thread/coroutine_driver.h"

namespace quorlen {

// Loads assets by location, and keeps track of the loads that are under way. It also fetches the atlases that sprites
// ask for.
class AssetService {
 public:
  AssetService();

  Ref<Object> LoadAsset(std::string_view location) const { return AssetPackageManager::LoadAssetSync(location); }
  // Calls back with none for a location that is not listed (at once), a damaged file, or an asset that is no `T`.
  template <class T>
  void AsynLoadAsset(const std::string& location, Callback<void(Ref<T>)> callback) {
    StartLoad(location, AssetPackageManager::LoadAssetAsync<T>(location, std::move(callback)));
  }
  // The callbacks of the loads that these two stop never run.
  void CancelLoadAsset(std::string_view location);
  void UnloadAllAsset();

  void UnloadUnusedAssets();
  // Ends that asset or template; a later load reads its file again.
  void UnloadAsset(Object* asset);
  void SetAssetCachesUnLoad(bool isUnload) { AssetCaches->SetUnLoad(isUnload); }

  const std::shared_ptr<quorlen::AssetCaches> AssetCaches = std::make_shared<quorlen::AssetCaches>();

 private:
  void StartLoad(std::string_view location, Routine load);

  CoroutineDriver _driver{true, "[CoroutineUitlitys]"};
  std::multimap<std::string, RoutineHandle> _pending;  // by lower-cased location
  Subscription _atlasRequests, _atlasRegistrations;
};

}  // namespace quorlen
