/*
 * Fills pooled loaders with their asset and empties them again. A synchronous loader stores the
 * result of `DoLoad` at once, while an asynchronous one receives it through a callback and then
 * raises `OnComplete`.
 */
#include "assets/loaders/asset_loader.h"

#include "platform/engine/asset_source.h"

namespace quorlen {

void AssetLoader::Despawn() {
  DoDespawn();
  _asset = nullptr;
  if (const std::shared_ptr<Pool> pool = _pool.lock()) pool->Despawn(shared_from_this());
}

Ref<Object> SyncResourcesAssetLoader::DoLoad(const std::string& path) { return Resources::Load(path); }

// `self` is unused but lives in the coroutine's frame, so the loader that `store` writes to
// survives a caller that lets go of it.
Routine AsyncAssetLoader::LoadKeeping([[maybe_unused]] std::shared_ptr<AssetLoader> self) {
  const OnAsyncAssetLoadeComplete store = [this](Ref<Object> asset) { _asset = std::move(asset); };
  co_await Loading(Path, store);
  OnComplete.Raise(_asset);
}

Routine AsyncResourcesAssetLoader::Loading(std::string path, OnAsyncAssetLoadeComplete callback) {
  _progress = 0;
  co_await NextFrame();
  Ref<Object> asset;
  LogErrors([&] { asset = Resources::Load(path); });
  _progress = 1;
  callback(asset);
}

Routine AsyncAssetBundleAssetLoader::Loading(std::string, OnAsyncAssetLoadeComplete callback) {
  co_await NextFrame();
  callback(nullptr);
}

}  // namespace quorlen
