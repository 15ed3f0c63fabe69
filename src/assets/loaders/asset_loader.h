#pragma once

#include <memory>
#include <string>

#include "core/pool/object_pool.h"
#include "platform/engine/routine.h"

// Pooled loaders of one packaged resource each. Game content goes through `AssetHelper` instead.
namespace quorlen {

class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;

  virtual Ref<Object> Asset() const = 0;
  // None when it is of another type.
  template <class TAsset>
  Ref<TAsset> GetAsset() const {
    return Asset().As<TAsset>();
  }
  // Forgets the asset, and returns to its pool.
  virtual void Despawn() = 0;

  std::string Path;
};

class ISyncAssetLoader : public virtual IAssetLoader {
 public:
  virtual Ref<Object> Load() = 0;
};

using OnAsyncAssetLoadeComplete = Callback<void(Ref<Object>)>;

class IAsyncAssetLoader : public virtual IAssetLoader {
 public:
  virtual float Progress() const = 0;
  // Raises `OnComplete` at its end.
  virtual Routine Load() = 0;

  Event<Ref<Object>> OnComplete;
};

class AssetLoader : public virtual IAssetLoader,
                    public IPoolItemCreateHandler<std::shared_ptr<AssetLoader>>,
                    public std::enable_shared_from_this<AssetLoader> {
 public:
  using Pool = IObjectPool<std::shared_ptr<AssetLoader>>;

  Ref<Object> Asset() const final { return _asset; }
  void Despawn() final;
  void OnCreate(std::weak_ptr<Pool> pool) final { _pool = std::move(pool); }

 protected:
  virtual void DoDespawn() {}

  Ref<Object> _asset;

 private:
  std::weak_ptr<Pool> _pool;
};

class SyncAssetLoader : public AssetLoader, public ISyncAssetLoader {
 public:
  Ref<Object> Load() final { return _asset = DoLoad(Path); }

 private:
  virtual Ref<Object> DoLoad(const std::string& path) = 0;
};

class SyncResourcesAssetLoader final : public SyncAssetLoader {
  Ref<Object> DoLoad(const std::string& path) override;
};

// Loads nothing.
class SyncAssetBundleAssetLoader final : public SyncAssetLoader {
  Ref<Object> DoLoad(const std::string&) override { return nullptr; }
};

class AsyncAssetLoader : public AssetLoader, public IAsyncAssetLoader {
 public:
  float Progress() const final { return _progress; }
  Routine Load() final { return LoadKeeping(shared_from_this()); }

 protected:
  float _progress = 0;

 private:
  Routine LoadKeeping(std::shared_ptr<AssetLoader> self);
  virtual Routine Loading(std::string path, OnAsyncAssetLoadeComplete callback) = 0;
};

// Loads in the frame after the one in which it starts.
class AsyncResourcesAssetLoader final : public AsyncAssetLoader {
  Routine Loading(std::string path, OnAsyncAssetLoadeComplete callback) override;
};

// Loads nothing, after a frame.
class AsyncAssetBundleAssetLoader final : public AsyncAssetLoader {
 public:
  std::string AssetBundlePath;

 private:
  Routine Loading(std::string path, OnAsyncAssetLoadeComplete callback) override;
};

}  // namespace quorlen
