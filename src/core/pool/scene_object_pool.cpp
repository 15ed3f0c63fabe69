#include "core/pool/scene_object_pool.h"

#include <typeinfo>
#include <unordered_set>

namespace quorlen {
namespace {

// Most components are no handlers, and a cast that fails is slow, so each class is tried only once.
template <class Handler>
void TellHandlers(SceneObject& item, void (Handler::*call)()) {
  static std::unordered_set<const std::type_info*> others;
  item.ForEachComponentInChildren<Component>(true, [&](Component& component) {
    if (others.contains(&typeid(component))) return;
    if (auto* handler = dynamic_cast<Handler*>(&component)) return (handler->*call)();
    others.insert(&typeid(component));
  });
}

}  // namespace

void SceneObjectPool::DoCreate(const Item& item) {
  item->ForEachComponentInChildren<IPoolItemCreateHandler<Item>>(
      true, [this](auto& handler) { handler.OnCreate(weak_from_this()); });
}

void SceneObjectPool::DoSpawn(const Item& item) {
  item->GetTransform().SetParent(_root.Get(), false);
  TellHandlers(*item, &IPoolItemSpawnHandler::OnSpawn);
}

void SceneObjectPool::DoDespawn(const Item& item) {
  // First, because the move may run scripts that hand it back again.
  ObjectPool::DoDespawn(item);
  // One that is being destroyed cannot move, and the next spawn passes it over.
  if (!item->IsDying()) item->GetTransform().SetParent(nullptr, false);
  if (item) TellHandlers(*item, &IPoolItemDespawnHandler::OnDespawn);
}

void SceneObjectPool::DoClear() {
  for (const Item& item : std::exchange(Objects, {})) {
    if (item) item->DestroyImmediate();
  }
  ObjectPool::DoClear();
}

}  // namespace quorlen
