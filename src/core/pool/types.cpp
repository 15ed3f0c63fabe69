/*
 * Registers the pool interface, the scene object pool and the map of named pools, all for items of
 * type `Ref<SceneObject>`.
 */
#include "core/pool/object_pool_map.h"
#include "core/pool/scene_object_pool.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  // Scripts pool scene objects: their other items would be tables, which no host pool holds.
  using Item = Ref<SceneObject>;
  using Create = CreateFunction<Item>;
  using Pool = IObjectPool<Item>;
  using Map = ObjectPoolMap<Item>;
  types.Add<Pool>("IObjectPool")
      .Method<&Pool::Spawn>("Spawn")
      .Method<&Pool::Despawn>("Despawn")
      .Method<&Pool::DespawnAll>("DespawnAll")
      .Method<&Pool::Clear>("Clear");
  // Spawning and clearing come from the `IObjectPool` base, so only constructors and events are
  // listed. Without a root, spawned objects have no parent.
  types.Add<SceneObjectPool, Pool>("SceneObjectPool")
      .Constructor<Create>()
      .Constructor<Ref<Transform>, Create>()
      .Property<&SceneObjectPool::OnCreateObject>("OnCreateObject")
      .Property<&SceneObjectPool::OnSpawnObject>("OnSpawnObject")
      .Property<&SceneObjectPool::OnDespawnObject>("OnDespawnObject");
  // The constructor's callback makes a pool when a name is first used, and again after
  // `ClearAllPool`, which forgets the pools.
  types.Add<Map>("ObjectPoolMap")
      .Constructor<Map::CreatePool>()
      .Method<&Map::GetOrCreatePool>("GetOrCreatePool")
      .Method<&Map::Spawn>("Spawn")
      .Method<&Map::DewpawnAllAtAllPool>("DewpawnAllAtAllPool")
      .Method<&Map::ClearAllPool>("ClearAllPool")
      .Property<&Map::OnCreateObject>("OnCreateObject");
});

}  // namespace
}  // namespace quorlen
