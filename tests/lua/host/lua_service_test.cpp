/*
 * Exercises the service that owns the script VM: finding modules, running chunks, and starting and
 * ending the VM while C++ or Lua still holds things in it. Typed callbacks such as `Action` keep
 * the VM from ending, table handles do not, and use of either after the end must raise. Several
 * tests end the VM themselves, so the order of their steps matters.
 */
#include "lua/host/lua_service.h"

#include "support/game_test.h"

namespace quorlen {
namespace {

using ScriptHost = GameTest;

TEST_F(ScriptHost, TheFirstRootThatHasAModuleWins) {
  // Listed from the weakest root to the strongest: each round adds one file, and the newest must
  // win over those already there.
  const char* roots[] = {"fight", "game", "framework", "base/observer", "game/protocol", "base"};
  for (const char* root : roots) {
    WriteAsset(fmt::format("Assets/LuaScripts/{}/ui/main.lua.bytes", root), fmt::format("return '{}'", root));
    // `require` caches its result, so the entry is cleared to force a new search.
    EXPECT_EQ(LuaText("package.loaded['ui.main'] = nil; return (require 'ui.main')"), root);
  }
  Lua(R"(
    local service = Client.LuaService
    assert(service.ExistsScript("ui.main") and not service.ExistsScript("ui.other"))
    fails("no script 'ui.other'", service.DoFile, "ui.other")
    fails("no script 'ui.other'", require, "ui.other")
    local found, name, bytes = Client.LuaScriptLoader({"Assets/LuaScripts/game"}):Load("ui.main")
    assert(found and name == "ui.main" and bytes == "return 'game'")
  )");
}

TEST_F(ScriptHost, ChunksGiveTheirResultsAndKeepToTheirTable) {
  WriteScript("instance", "x = given + 1; return type(print), getSelf()");
  // Results are counted from 0 and keep a nil in the middle, so `[2]` is the third value. The
  // function passed to `LuaBehaviourTable` fills the table before the chunk runs: `given` is 1, so
  // `x` becomes 2 in that table and stays nil globally.
  Lua(R"(
    local service = Client.LuaService
    assert(service.DoString("local a") == nil and service.DoString("return 1, nil, 3")[2] == 3)
    fails("CsScript:1: raised", service.DoString, [[error('raised')]])
    fails("named:1:", service.DoString, "not Lua", "named")
    local results, table = service.LuaBehaviourTable("instance", function(fresh) fresh.given = 1 end)
    assert(results[0] == "function" and results[1] == table and table.x == 2 and x == nil)
    settings = {audio = {volume = 3}}
  )");
  EXPECT_EQ(LuaService::Get<int>("settings.audio.volume"), 3);
  // A missing step on the path, here `video`, gives an empty table handle and no error.
  EXPECT_FALSE(LuaService::Get<ScriptTable>("settings.video.mode"));
}

TEST_F(ScriptHost, AFinalizerThatKeepsAddingCallbacksCannotHangTheEnd) {
  // Each finalizer run adds a callback and leaves a new object with the same finalizer, so
  // collecting until nothing is left would go on for ever. `Stopped` has to give up and raise.
  LuaService::DoString(R"(
    local function add()
      Client.Scenes.onLoaded:Add(function() end)
      setmetatable({}, {__gc = add})
    end
    add()
  )");
  EXPECT_THAT(ErrorOf(LuaService::Stopped), HasSubstr("still holds"));
}

TEST_F(ScriptHost, ATypedCallbackHoldsTheVmAndAHandleDoesNot) {
  const ScriptTable table = LuaService::NewTable();
  Action callback = LuaService::LoadString<Action>("print('alive')", "chunk");
  // The count is 1 although `table` is alive too: handles are not counted. The refused restart
  // leaves the VM running, as the call below needs.
  EXPECT_THAT(ErrorOf(LuaService::Startup), HasSubstr("still holds 1 callback"));
  callback();

  // Runs before the VM checks for held callbacks, which is the owner's chance to drop its own.
  const Subscription drop = LuaService::OnUninitBefore.Subscribe([&] { callback = nullptr; });
  LuaService::Startup();
  EXPECT_THAT(ErrorOf([&] { table.Set("a", 1); }), HasSubstr("has been closed"));
  EXPECT_THAT(ErrorOf([&] { LuaService::Set("stale", table); }), HasSubstr("has been closed"));

  callback = LuaService::LoadString<Action>("print('too late')", "chunk");
  // The subscription clears `callback` but not this copy, which therefore outlives its VM and must
  // raise when called.
  const Action copy = callback;
  Stop();
  EXPECT_THAT(ErrorOf(copy), HasSubstr("has been closed"));
}

TEST_F(ScriptHost, AScriptMayEndItsOwnVm) {
  for (const char* call : {"Startup", "Stopped"}) {
    // The VM may close only after the running chunk has returned, so "still running" comes before
    // the finalizer's "closed". The call is made inside a coroutine, and using `guard` afterwards
    // keeps it from being collected early.
    LuaService::LoadString<Action>(fmt::format(R"(
      local guard = setmetatable({{}}, {{__gc = function() print("closed", pcall(Client.LuaService.NewTable) or true) end}})
      coroutine.wrap(Client.LuaService.{})()
      print("still running", guard ~= nil)
    )",
                                               call),
                                   "chunk")();
    EXPECT_THAT(TakeLines(), ElementsAre("still running\ttrue", "closed\ttrue"));
  }
  // The last round left no VM; ending and collecting again must do nothing.
  LuaService::Uninit();
  LuaService::FullGc();
  EXPECT_THAT(ErrorOf(LuaService::NewTable), HasSubstr("no script VM"));
}

TEST_F(ScriptHost, TheTickLetsGoOfDroppedValues) {
  Lua("weak = setmetatable({}, {__mode = 'v'})");
  // The table is returned to C++, which drops it. Until the VM gives up that reference too, the
  // weak entry cannot vanish.
  Lua("weak[1] = {} return weak[1]");
  LuaService::FullGc();
  EXPECT_EQ(LuaText("return #weak"), "0");
}

TEST_F(ScriptHost, CommandsGoToTheCurrentGlobalFunction) {
  LuaCommandHerlper::Execute("unheard", std::string("x"));
  // The function replaces itself with 5, so the second command finds a value that cannot be called
  // and logs an error; the name is looked up anew for each command.
  Lua("function executeCommand(name, parameter) print(name, parameter) executeCommand = 5 end");
  for (int i = 0; i < 2; ++i) LuaCommandHerlper::Execute("buy", std::string("sword"));
  EXPECT_THAT(TakeLines(), ElementsAre("buy\tsword"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("executeCommand")));
}

}  // namespace
}  // namespace quorlen
