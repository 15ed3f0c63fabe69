#include "core/pool/scene_object_pool.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Create = CreateFunction<Ref<SceneObject>>;
  types.Add<SceneObjectPool>("SceneObjectPool")
      .Constructor<Create>()
      .Constructor<Ref<Transform>, Create>()
      .Method<&SceneObjectPool::Spawn>("Spawn")
      .Method<&SceneObjectPool::Despawn>("Despawn")
      .Method<&SceneObjectPool::DespawnAll>("DespawnAll")
      .Method<&SceneObjectPool::Clear>("Clear")
      .Property<&SceneObjectPool::OnCreateObject>("OnCreateObject")
      .Property<&SceneObjectPool::OnSpawnObject>("OnSpawnObject")
      .Property<&SceneObjectPool::OnDespawnObject>("OnDespawnObject");
});

}  // namespace
}  // namespace quorlen
