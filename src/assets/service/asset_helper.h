/*
 * Lets callers load and unload assets without holding an object: every call goes through one
 * private accessor to the shared service.
 */
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "assets/service/asset_service.h"

namespace quorlen {

// The static entry to the game's assets: each operation is that of one `AssetService`, made on first use.
class AssetHelper {
 public:
  template <class T = Object>
  static Ref<T> LoadAsset(std::string_view location) {
    return Service().LoadAsset(location).As<T>();
  }
  // `std::type_identity_t` keeps the callback out of template deduction, so `T` is the one named
  // by the caller or the default, and a plain lambda can convert.
  template <class T = Object>
  static void AsynLoadAsset(const std::string& location, std::type_identity_t<Callback<void(Ref<T>)>> callback) {
    Service().AsynLoadAsset<T>(location, std::move(callback));
  }
  static void CancelLoadAsset(std::string_view location) { Service().CancelLoadAsset(location); }
  static void UnloadUnusedAssets() { Service().UnloadUnusedAssets(); }
  static void UnloadAsset(Object* asset) { Service().UnloadAsset(asset); }
  static void UnloadAllAsset() { Service().UnloadAllAsset(); }
  static void SetAssetCachesUnLoad(bool isUnload) { Service().SetAssetCachesUnLoad(isUnload); }

 private:
  static AssetService& Service() {
    // Constructed by the first call, and by one thread only should several arrive together.
    static AssetService service;
    return service;
  }
};

}  // namespace quorlen
