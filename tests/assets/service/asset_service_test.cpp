#include <thread>

#include "assets/service/asset_helper.h"
#include "lua/host/lua_service.h"
#include "platform/render/bitmap.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Assets : public GameTest {
 protected:
  void SetUp() override {
    WriteAsset("Assets/a.txt", "A");
    WriteAsset("Assets/b.txt", "B");
    WriteAsset("Assets/broken.prefab", "{");
    Lua("function load(name) Client.AssetHelper.AsynLoadAsset('Assets/' .. name, function(a) print(a and a.text) end) "
        "end");
  }
};

TEST_F(Assets, WhatCannotBeLoadedIsNone) {
  EXPECT_TRUE(AssetHelper::LoadAsset<TextAsset>("assets\\A.txt"));
  EXPECT_FALSE(AssetHelper::LoadAsset<SceneObject>("Assets/a.txt"));
  EXPECT_FALSE(AssetHelper::LoadAsset("Assets/broken.prefab"));
  Lua("load('missing.txt')");
  EXPECT_THAT(TakeLines(), ElementsAre("nil"));
  Lua("load('broken.prefab')");
  Frames(2);
  EXPECT_THAT(TakeLines(), ElementsAre("nil"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken.prefab"), HasSubstr("broken.prefab")));
}

TEST_F(Assets, AnAtlasLocationAndANameIsThatSpriteAsInATemplate) {
  WriteAsset("Assets/ui.png", Bitmap(4, 4).ToPng());
  WriteAsset("Assets/ui.spriteatlas", R"({"texture": "Assets/ui.png", "sprites": {"coin": {"rect": [0, 0, 2, 2]}}})");
  WriteAsset("Assets/coin.prefab",
             R"({"name": "Coin", "components": {"SpriteRenderer": {"sprite": "Assets/ui.spriteatlas#coin"}}})");
  Lua(R"(
    local load = Client.AssetHelper.LoadAsset
    local coin = load("Assets/ui.spriteatlas#coin")
    assert(coin and coin.name == "coin" and rawequal(load("assets\\UI.spriteatlas#coin"), coin))
    local made = Client.SceneObject.Instantiate(load("Assets/coin.prefab"))
    assert(rawequal(made:GetComponent(Client.SpriteRenderer).sprite, coin))
    assert(load("Assets/ui.spriteatlas#gem") == nil and load("Assets/missing.spriteatlas#coin") == nil)
  )");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Assets/ui.spriteatlas has no \"gem\"")));
}

TEST_F(Assets, AStoppedLoadNeverCallsBack) {
  Lua("load('a.txt') load('b.txt') load('a.txt') Client.AssetHelper.CancelLoadAsset('Assets/a.txt')");
  Frames(2);
  EXPECT_THAT(TakeLines(), ElementsAre("B"));
  Lua("load('b.txt') Client.AssetHelper.UnloadAllAsset() load('a.txt')");
  Frames(2);
  EXPECT_THAT(TakeLines(), ElementsAre("A"));
}

TEST_F(Assets, APendingLoadLetsTheVmEndAndThenCallsNobody) {
  Lua(R"(
    load('a.txt')
    local routine = Client.AssetPackageManager.LoadAssetAsync('Assets/b.txt', function(a) print(a.text) end)
    Client.CoroutineHelper.StartCoroutine(routine)
  )");
  EXPECT_NO_THROW(LuaService::Startup());
  Frames(2);
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Assets, OtherThreadsFindOnlyCachedScripts) {
  const ScriptBytes cached = AssetPackageManager::LoadLuaScripts("Assets\\a.txt");
  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(AssetPackageManager::LoadLuaScripts("Assets/a.txt"), cached);
    EXPECT_FALSE(AssetPackageManager::LoadLuaScripts("Assets/broken.prefab"));
  });
  EXPECT_EQ(*AssetPackageManager::LoadLuaScripts("Assets/b.txt"), "B");
  worker.join();
}

TEST_F(Assets, ASweepUnloadsWhatNothingUses) {
  const Ref<Object> loaded = AssetHelper::LoadAsset("Assets/a.txt");
  Lua("caches = Client.AssetCaches() caches:SetUnLoad(false) caches:EnableGC()");
  Asset::Create<TextAsset>("unused");
  const int before = Object::LiveCount();
  Advance(1);
  Lua("caches:SetUnLoad(true)");
  Advance(28);
  EXPECT_THAT(TakeLines(), IsEmpty());
  Advance(2);
  EXPECT_THAT(TakeLines(), ElementsAre("GC------------------"));
  EXPECT_EQ(Object::LiveCount(), before - 1);
  EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace quorlen
