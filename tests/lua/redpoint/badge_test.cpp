/*
 * Drives Lua badge components through spawned templates and checks the lines that their script
 * prints. The shared script reports its awake, show and destroy steps, so the captured lines show
 * which steps ran and in what order. Once the VM is restarted, neither a click nor a destroyed
 * object may reach the old script.
 */
#include "lua/host/lua_service.h"
#include "platform/toolkit/event_handlers.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Badges : public GameTest {
 protected:
  void SetUp() override {
    WriteScript("badge", R"(
      function onAwake() print("awake " .. name) end
      function doShow(self) print("show", self ~= nil) end
      function onDestroy() print("destroy") end)");
  }
};

TEST_F(Badges, StartOnceAndAgainAfterTheirDestroyStep) {
  Spawn(R"({"name": "a", "components": {"LuaRedPoint": {"_script": "badge"}}})");
  Lua(R"(
    local badge = Client.SceneObject.Find('a(Clone)'):GetComponent(Client.LuaRedPoint)
    badge:DoShow()
    badge:SetAwake("mail") badge:Init() badge:DoShow()
    badge:SetDestroy() badge:SetDestroy() badge:DoShow()
    badge:SetAwake("bag", nil)
  )");
  // The first DoShow adds no line because the badge has not started yet. SetAwake and Init
  // together start the script once, the second SetDestroy does nothing, and after the destroy step
  // doShow runs with a nil self.
  EXPECT_THAT(TakeLines(), ElementsAre("awake mail", "show\ttrue", "destroy", "show\tfalse", "awake bag"));
  LuaService::Startup();
  SceneObject::Find("a(Clone)")->DestroyImmediate();
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Badges, ReleaseTheHooksOnTheirObjectWhenTheVmEnds) {
  // The hooks read their functions before the badge's script runs, so from the globals.
  Lua("function onPointerClick() print('click') end");
  const Ref<SceneObject> badge =
      Spawn(R"({"name": "a", "components": {"LuaMousePointClickHandler": {}, "LuaRedPoint": {"_script": "badge",
        "_name": "mail"}}})");
  const auto click = [&] {
    const auto data = std::make_shared<PointerEventData>();
    UIEvents::Execute(badge.Get(), UIEventKind::PointerClick, *data);
    return TakeLines();
  };
  EXPECT_THAT(click(), ElementsAre("awake mail", "click"));
  // The VM refuses to end while the forwarder still holds one of its functions.
  LuaService::Startup();
  EXPECT_THAT(click(), IsEmpty());
}

TEST_F(Badges, AListGoesOnPastAFailedEntry) {
  Spawn(R"({"name": "a", "children": [{"name": "b"}], "components": {"LuaRedPointList": {"_script": "badge",
    "_redPointNameList": [{"_name": "1", "_target": "b"}, {"_name": "2"}, {"_name": "3", "_target": "."}]}}})");
  Lua("Client.SceneObject.Find('a(Clone)'):GetComponent(Client.LuaRedPointList):Init()");
  // Entry "2" names no target, so it fails alone and entry "3" still starts.
  EXPECT_THAT(TakeLines(), ElementsAre("awake 1", "awake 3"));
  EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith(">2< >< >badge< ||| Exception caught: ")));
}

}  // namespace
}  // namespace quorlen
