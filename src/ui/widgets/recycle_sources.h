#pragma once

#include <memory>
#include <vector>

#include "core/pool/scene_object_pool.h"
#include "platform/engine/behaviour.h"
#include "platform/script/value.h"

namespace quorlen {

// Where the items of a `RecycleView` come from and go back to. Make one with `std::make_shared`.
class RecyclePrefabSource : public std::enable_shared_from_this<RecyclePrefabSource> {
 public:
  static constexpr int kPoolSize = 5;

  // Switched off, so that an item is switched on once for each index that it shows.
  Ref<SceneObject> GetObject();
  // Its components get the message "ScrollCellReturn".
  void ReturnObject(Transform& item);
  // Destroys the idle items, which lie at the top level of the scene.
  void Clear();
  bool IsInited() const { return _pool != nullptr; }
  const std::shared_ptr<SceneObjectPool>& Pool() const { return _pool; }

  Ref<SceneObject> prefab;
  int poolSize = kPoolSize;  // has no effect

 private:
  SceneObjectPool& MadePool();

  std::shared_ptr<SceneObjectPool> _pool;
};

// Is told the index of each item that comes into use.
class RecycleDataSource {
 public:
  virtual ~RecycleDataSource() = default;
  virtual void ProvideData(Transform& transform, int idx) = 0;
};

// Leaves it to the item to read its index.
class RecycleIndexSource final : public RecycleDataSource {
 public:
  static std::shared_ptr<RecycleIndexSource> Instance();

  void ProvideData(Transform&, int) override {}
};

// Sends each item its element, as the message "ScrollCellContent".
class RecycleArraySource final : public RecycleDataSource {
 public:
  explicit RecycleArraySource(std::vector<Value> objects) : _objects(std::move(objects)) {}

  void ProvideData(Transform& transform, int idx) override;

 private:
  std::vector<Value> _objects;
};

// Holds the index of an item of a `RecycleView`. Both hooks run each time the item comes into use, before it is
// switched on.
class LoopItem : public Behaviour {
 public:
  virtual void InitChildNodes() {}
  virtual void UpdateItem(int) {}

  int ItemIndex = 0;
};

}  // namespace quorlen
