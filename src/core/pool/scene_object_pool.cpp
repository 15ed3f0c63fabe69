#include "core/pool/scene_object_pool.h"

namespace quorlen {

void SceneObjectPool::DoCreate(const Item& item) {
  item->ForEachComponentInChildren<IPoolItemCreateHandler<Item>>(
      true, [this](auto& handler) { handler.OnCreate(weak_from_this()); });
}

void SceneObjectPool::DoSpawn(const Item& item) {
  item->GetTransform().SetParent(_root.Get(), false);
  item->ForEachComponentInChildren<IPoolItemSpawnHandler>(true, [](auto& handler) { handler.OnSpawn(); });
}

void SceneObjectPool::DoDespawn(const Item& item) {
  // One that is being destroyed cannot move, and the next spawn passes it over.
  if (!item->IsDying()) item->GetTransform().SetParent(nullptr, false);
  ObjectPool::DoDespawn(item);
  item->ForEachComponentInChildren<IPoolItemDespawnHandler>(true, [](auto& handler) { handler.OnDespawn(); });
}

void SceneObjectPool::DoClear() {
  for (const Item& item : std::exchange(Objects, {})) {
    if (item) item->DestroyImmediate();
  }
  ObjectPool::DoClear();
}

}  // namespace quorlen
