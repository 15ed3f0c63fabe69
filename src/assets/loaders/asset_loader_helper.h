#pragma once

#include <memory>
#include <string>

#include "assets/loaders/asset_loader.h"

namespace quorlen {

template <class Loader>
class IAssetLoaderFactory {
 public:
  virtual ~IAssetLoaderFactory() = default;
  virtual std::shared_ptr<Loader> Create(const std::string& path) = 0;
};

using ISyncAssetLoaderFactory = IAssetLoaderFactory<ISyncAssetLoader>;
using IAsyncAssetLoaderFactory = IAssetLoaderFactory<IAsyncAssetLoader>;

// Both factories hand out resource loaders from a pool, and never a bundle loader.
class SyncAssetLoaderFactory final : public ISyncAssetLoaderFactory {
 public:
  SyncAssetLoaderFactory();
  std::shared_ptr<ISyncAssetLoader> Create(const std::string& path) override;

 private:
  std::shared_ptr<AssetLoader::Pool> _resourceLoaders;
};

class AsyncAssetLoaderFactory final : public IAsyncAssetLoaderFactory {
 public:
  AsyncAssetLoaderFactory();
  std::shared_ptr<IAsyncAssetLoader> Create(const std::string& path) override;

 private:
  std::shared_ptr<AssetLoader::Pool> _resourceLoaders;
};

// One factory of each kind, made on first use.
class AssetLoaderHelper {
 public:
  static std::shared_ptr<ISyncAssetLoader> CreateSyncAssetLoader(const std::string& path);
  static std::shared_ptr<IAsyncAssetLoader> CreateAsyncAssetLoader(const std::string& path);
};

}  // namespace quorlen
