/*
 * Hands out loaders that are ready to load a given path, taken from one pool for the synchronous
 * kind and one for the asynchronous kind. The pools hold the common base type, so `Spawn` casts
 * each loader back to the kind its factory promises.
 */
#include "assets/loaders/asset_loader_helper.h"

namespace quorlen {
namespace {

template <class Loader>
std::shared_ptr<AssetLoader::Pool> NewPool() {
  return std::make_shared<ObjectPool<std::shared_ptr<AssetLoader>>>([] { return std::make_shared<Loader>(); });
}

template <class Loader>
std::shared_ptr<Loader> Spawn(AssetLoader::Pool& pool, const std::string& path) {
  const std::shared_ptr<AssetLoader> loader = pool.Spawn();
  // Set on every spawn, because a reused loader still has the path of its last use.
  loader->Path = path;
  // The unchecked cast holds only while `Loader` is a base of the type that `NewPool` gave this
  // pool.
  return std::static_pointer_cast<Loader>(loader);
}

}  // namespace

SyncAssetLoaderFactory::SyncAssetLoaderFactory() : _resourceLoaders(NewPool<SyncResourcesAssetLoader>()) {}

std::shared_ptr<ISyncAssetLoader> SyncAssetLoaderFactory::Create(const std::string& path) {
  Log::Info("同步加载----------->  {}", path);
  return Spawn<SyncAssetLoader>(*_resourceLoaders, path);
}

AsyncAssetLoaderFactory::AsyncAssetLoaderFactory() : _resourceLoaders(NewPool<AsyncResourcesAssetLoader>()) {}

std::shared_ptr<IAsyncAssetLoader> AsyncAssetLoaderFactory::Create(const std::string& path) {
  Log::Info("异步加载+++++++++++++++++>  {}", path);
  return Spawn<AsyncAssetLoader>(*_resourceLoaders, path);
}

std::shared_ptr<ISyncAssetLoader> AssetLoaderHelper::CreateSyncAssetLoader(const std::string& path) {
  static SyncAssetLoaderFactory factory;
  return factory.Create(path);
}

std::shared_ptr<IAsyncAssetLoader> AssetLoaderHelper::CreateAsyncAssetLoader(const std::string& path) {
  static AsyncAssetLoaderFactory factory;
  return factory.Create(path);
}

}  // namespace quorlen
