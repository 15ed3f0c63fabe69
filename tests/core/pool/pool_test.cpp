#include "core/pool/object_pool_map.h"
#include "core/pool/scene_object_pool.h"
#include "lua/host/lua_service.h"
#include "platform/engine/behaviour.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

template <class Holder>
struct Noting : IPoolItemCreateHandler<Holder>, IPoolItemSpawnHandler, IPoolItemDespawnHandler {
  void OnCreate(std::weak_ptr<IObjectPool<Holder>> pool) override { calls += pool.expired() ? '?' : 'C'; }
  void OnSpawn() override { calls += 'S'; }
  void OnDespawn() override { calls += 'D'; }
  std::string calls;
};

struct Bullet : Noting<std::shared_ptr<Bullet>> {};
struct Spark : Behaviour, Noting<Ref<SceneObject>> {};

using Pools = GameTest;
using BulletPool = ObjectPool<std::shared_ptr<Bullet>>;

TEST_F(Pools, TheLastItemBackIsTheNextOut) {
  int poolsMade = 0;
  ObjectPoolMap<std::shared_ptr<Bullet>> pools([&](const std::string&) {
    ++poolsMade;
    return std::make_shared<BulletPool>([] { return std::make_shared<Bullet>(); });
  });
  const auto a = pools.Spawn("x"), b = pools.Spawn("x");
  pools.GetOrCreatePool("x")->Despawn(a);
  pools.DewpawnAllAtAllPool();
  EXPECT_THAT(TakeErrors(), ElementsAre("Bullet对象被多次回收，请检查代码!"));
  EXPECT_EQ(pools.Spawn("x"), b);
  EXPECT_EQ(pools.Spawn("x"), a);
  EXPECT_NE(pools.Spawn("x"), a);
  EXPECT_EQ(a->calls, "CSDS");
  EXPECT_EQ(poolsMade, 1);
  EXPECT_THROW(std::make_shared<BulletPool>(nullptr)->Spawn(), PoolCreateFuncException);
}

TEST_F(Pools, SceneObjectsAreMovedToldAndCleared) {
  const Ref<Transform> root = SceneObject::Create("root")->GetTransform();
  const auto pool = std::make_shared<SceneObjectPool>(root, [] {
    const Ref<SceneObject> object = SceneObject::Create(),
                           child = SceneObject::Create("child", &object->GetTransform());
    child->SetActive(false);
    child->AddComponent<Spark>();
    return object;
  });
  const Ref<SceneObject> out = pool->Spawn(), idle = pool->Spawn(), lost = pool->Spawn();
  pool->Despawn(idle);
  pool->Despawn(lost);
  EXPECT_THAT(root->Children(), ElementsAre(&out->GetTransform()));
  lost->DestroyImmediate();
  EXPECT_EQ(pool->Spawn(), idle);
  EXPECT_EQ(idle->GetComponentInChildren<Spark>(true)->calls, "CSDS");
  pool->Despawn(idle);
  pool->Clear();
  EXPECT_TRUE(out && !idle);
}

TEST_F(Pools, ItemsDestroyedWhileOutAreForgotten) {
  struct Pool : SceneObjectPool {
    using SceneObjectPool::AllObjects;
    using SceneObjectPool::SceneObjectPool;
  };
  const auto pool = std::make_shared<Pool>([] { return SceneObject::Create(); });
  const Ref<SceneObject> kept = pool->Spawn();
  for (int i = 0; i < 100; ++i) pool->Spawn()->DestroyImmediate();
  EXPECT_LT(pool->AllObjects.size(), 5);
  pool->DespawnAll();
  EXPECT_EQ(pool->Spawn(), kept);
}

TEST_F(Pools, AScriptsPoolLetsTheVmEnd) {
  Lua(R"(
    pool = Client.SceneObjectPool(function() return Client.SceneObject("made") end)
    pool.OnSpawnObject:Add(function() end)
    pool:Despawn(pool:Spawn())
  )");
  EXPECT_NO_THROW(LuaService::Startup());
}

TEST_F(Pools, ScriptsKeepPoolsByName) {
  Lua(R"(
    made = {}
    pools = Client.ObjectPoolMap(function(name)
      made[#made + 1] = name
      return Client.SceneObjectPool(function() return Client.SceneObject(name) end)
    end)
    pools.OnCreateObject:Add(function() end)
    local a, b = pools:Spawn("a"), pools:Spawn("a")
    assert(#made == 1 and a.name == "a" and a ~= b and pools:GetOrCreatePool("a") == pools:GetOrCreatePool("a"))
    pools:DewpawnAllAtAllPool()
    local again = pools:GetOrCreatePool("a"):Spawn()
    assert(again == b)
    pools:ClearAllPool()
    assert(pools:Spawn("a") ~= b and #made == 2)
    fails("no pool", Client.ObjectPoolMap(function() end).Spawn, Client.ObjectPoolMap(function() end), "x")
  )");
  EXPECT_NO_THROW(LuaService::Startup());
}

}  // namespace
}  // namespace quorlen
