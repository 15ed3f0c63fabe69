/*
 * Tests that loaders find resources, report their completion and go back to a pool for reuse, and
 * that the bundle classes load nothing.
 */
#include "assets/loaders/asset_loader_helper.h"
#include "platform/engine/asset.h"
#include "platform/engine/behaviour.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

using Loaders = GameTest;

TEST_F(Loaders, LoadResourcesAndReturnToTheirPools) {
  WriteResource("note.txt", "hello");
  const auto loader = AssetLoaderHelper::CreateSyncAssetLoader("note");
  loader->Load();
  EXPECT_EQ(loader->GetAsset<TextAsset>()->Text(), "hello");
  // The asset is a `TextAsset`, so asking for another type gives null.
  EXPECT_FALSE(loader->GetAsset<SceneObject>());
  loader->Despawn();
  EXPECT_FALSE(loader->Asset());
  // The same object comes back from the pool, so `loader` now stands for "missing".
  EXPECT_EQ(AssetLoaderHelper::CreateSyncAssetLoader("missing"), loader);
  EXPECT_FALSE(loader->Load());

  const auto later = AssetLoaderHelper::CreateAsyncAssetLoader("note");
  Ref<Object> loaded;
  const Subscription listener = later->OnComplete.Subscribe([&](Ref<Object> asset) { loaded = asset; });
  // The load is a routine and needs a behaviour to run on. Nothing has arrived yet when the call
  // returns; the frames below let it finish.
  SceneObject::Create()->AddComponent<Behaviour>()->StartRoutine(later->Load());
  EXPECT_FALSE(loaded);
  Frames(2);
  EXPECT_TRUE(loaded.As<TextAsset>());
  EXPECT_EQ(later->Progress(), 1);
  // One line for each loader, including the one that failed.
  EXPECT_THAT(TakeLines(), ElementsAre("同步加载----------->  note", "同步加载----------->  missing",
                                       "异步加载+++++++++++++++++>  note"));
}

TEST_F(Loaders, TheBundleClassesDoNoWork) {
  Lua(R"(
    fails("not implemented", Client.AssetBundleHelper.LoadBundle, "any")
    assert(Client.AssetBundleLoader():Load() == nil)
    Client.CoroutineHelper.StartCoroutine(Client.AssetBundleLoader():LoadAsync())
  )");
}

}  // namespace
}  // namespace quorlen
