#pragma once

#include "core/pool/object_pool.h"
#include "platform/engine/scene_object.h"

namespace quorlen {

// A pool of scene objects. It places spawned ones under its root and idle ones at the top level, and calls the item
// handlers of every component in them. `Clear` destroys the idle ones. The end of the main VM drops the pool's
// handlers, and a create function of a script.
class SceneObjectPool : public ObjectPool<Ref<SceneObject>> {
 public:
  using Item = Ref<SceneObject>;

  explicit SceneObjectPool(quorlen::CreateFunction<Item> createFunc) : ObjectPool(std::move(createFunc)) {}
  SceneObjectPool(Ref<Transform> root, quorlen::CreateFunction<Item> createFunc)
      : ObjectPool(std::move(createFunc)), _root(std::move(root)) {}

 protected:
  void DoCreate(const Item& item) override;
  void DoSpawn(const Item& item) override;
  void DoDespawn(const Item& item) override;
  void DoClear() override;

 private:
  Ref<Transform> _root;
  Subscription _vmEnding = DropScriptsAtVmEnd(CreateFunction, OnCreateObject, OnSpawnObject, OnDespawnObject);
};

}  // namespace quorlen
