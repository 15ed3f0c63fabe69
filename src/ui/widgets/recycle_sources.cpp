/*
 * Lends list items from a pool that is built on first use, and hands items their data as messages.
 * Taking and returning both go through MadePool, while Clear leaves a pool that was never made
 * unmade.
 */
#include "ui/widgets/recycle_sources.h"

namespace quorlen {

SceneObjectPool& RecyclePrefabSource::MadePool() {
  if (_pool) return *_pool;
  // The source owns the pool, so a shared pointer captured here would form a cycle and keep both
  // alive.
  _pool = std::make_shared<SceneObjectPool>([weak = weak_from_this()] {
    const std::shared_ptr<RecyclePrefabSource> source = weak.lock();
    if (!source || !source->prefab) throw MissingArgumentError("the prefab source has no prefab");
    const Ref<SceneObject> item = SceneObject::Instantiate(*source->prefab);
    item->SetActive(false);
    return item;
  });
  return *_pool;
}

Ref<SceneObject> RecyclePrefabSource::GetObject() { return MadePool().Spawn(); }

void RecyclePrefabSource::ReturnObject(Transform& item) {
  const Ref<SceneObject> object = item.Owner();
  object->SendMessage("ScrollCellReturn", {});
  // Tested again because handlers of the message run first and may destroy the object.
  if (object) object->SetActive(false);
  MadePool().Despawn(object);
}

void RecyclePrefabSource::Clear() {
  if (_pool) _pool->Clear();
}

std::shared_ptr<RecycleIndexSource> RecycleIndexSource::Instance() {
  static const auto instance = std::make_shared<RecycleIndexSource>();
  return instance;
}

void RecycleArraySource::ProvideData(Transform& transform, int idx) {
  if (idx < 0 || idx >= std::ssize(_objects)) {
    throw OutOfRangeError(fmt::format("the array source has {} elements, so no element {}", _objects.size(), idx));
  }
  transform.Owner().SendMessage("ScrollCellContent", _objects[idx]);
}

}  // namespace quorlen
