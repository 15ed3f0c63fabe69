/*
 * Tests battles that run in a Lua VM of their own on a worker thread, beside the main VM. A
 * request copies its data into that VM, which then calls `ThreadForFight`; functions sent with
 * `ToMainThread` run on the main thread during a later frame. Tests therefore install the worker
 * script first, send requests, and keep frames running until a report or log line arrives. The
 * last tests quit during battles, run a VM directly, and fight the sample battle.
 */
#include <sys/stat.h>

#include <atomic>

#include "assets/service/asset_package_manager.h"
#include "core/thread/thread_utilitys.h"
#include "platform/base/files.h"
#include "platform/base/threads.h"
#include "platform/engine/engine.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

using testing::Each;

class WorkerTest : public GameTest {
 protected:
  // Loads the script into the package manager as well, since writing the asset alone is not the
  // whole of installing it.
  void WriteWorkerScript(const std::string& file, std::string_view source) {
    const std::string location = "Assets/LuaScriptsThreadFight/game/" + file + ".lua.bytes";
    WriteAsset(location, source);
    AssetPackageManager::LoadLuaScripts(location);
  }
  // In it, `report(value)` adds to the main VM's `reports`, and `hold()` lasts until the main VM's `release()`.
  void WriteWorker(const std::string& source) {
    // The helpers go in front of the test's own source. `report` hands the main thread a function
    // of the worker's VM, which looks up `add` in the main VM. `hold` spins on a cell of line-up
    // 0, which both VMs see, so it works as a flag between the threads.
    WriteWorkerScript("thread/fightMain", R"(
      function report(value)
        Client.ThreadUtilitys.ToMainThread(function() Client.LuaService.DoString("return add")[0](value) end)
      end
      function hold() repeat until Client.LineData.GetLineup(0)[0][0] == 1 end
      )" + source);
    Lua(R"(
      reports = {}
      function add(value) reports[#reports + 1] = value end
      function release() Client.LineData.GetLineup(0)[0][0] = 1 end
      function request(text, data) Client.ThreadForFight.InitLua(text, error, data) end)");
  }
  void Await(const std::string& condition) {
    // `LuaText` spells a true value "True". A failed assertion leaves only this helper, and the
    // test itself goes on.
    ASSERT_TRUE(RunUntil([&] { return LuaText("return " + condition) == "True"; }, 120)) << condition;
  }
  void AwaitLine(const std::string& line) {
    ASSERT_TRUE(RunUntil([&] { return std::ranges::count(TakeLines(), line) > 0; })) << line;
  }

 private:
  // Runs the functions waiting for the main thread once a frame. Without it no report would ever
  // reach the main VM. The subscription lasts as long as the fixture.
  Subscription _drain = Engine::On(Phase::Tweens).Subscribe(&ThreadUtilitys::OnGameUpdate);
};

TEST_F(WorkerTest, GetsACopyOfPlainDataAndNothingElse) {
  // This has to come before `WriteWorker`, while there is no worker script to find.
  Lua("fails('thread.fightMain', Client.ThreadForFight.InitLua)");
  WriteWorker(R"(
    function ThreadForFight(text, data)
      hold()
      report {text = text, data = data, problem = select(2, pcall(Client.SceneObject, "x"))}
    end)");
  // The table contains itself and uses another table as a key, so the copy has to keep identities
  // and not just values. The worker is held until `release`, and the list is changed meanwhile:
  // the battle must still see the 1 that was there at the time of the request.
  Lua(R"(
    local data = {at = Client.Vector3(1, 2, 3), list = {1, 2.5, false, require("rapidjson").null}}
    data.self, data[data.list] = data, "by table"
    request("text", data)
    data.list[1] = "changed"
    Client.ThreadForFight.LuaStartName = "too.late"
    request({}, 5)
    fails("a function cannot be copied", request, "", {{print}})
    fails("only plain data", request, "", Client.SceneObject("x"))
    release())");
  AwaitLine("总战斗数：3RunTask  完成次数   2");
  Await("#reports == 2");
  // The text of the second request was a table, and arrives as nil.
  Lua(R"(
    local data = reports[1].data
    assert(reports[1].text == "text" and reports[1].problem:find("main thread only"))
    assert(data.self == data and data[data.list] == "by table" and data.at.z == 3)
    assert(require("rapidjson").encode(data.list) == "[1,2.5,false,null]")
    assert(reports[2].text == nil and reports[2].data == 5))");
}

TEST_F(WorkerTest, AMainThreadCallWaitsForTheBattleAndGoesBeforeTheNext) {
  // `order` lives in the worker's VM and records who ran when. The battle adds its name, the two
  // calls sent to the main thread add "1" and "2", and the "." marks the end of the held battle.
  WriteWorker(R"(
    local order = ""
    function ThreadForFight(name)
      order = order .. name
      if name ~= "a" then return report(order) end
      Client.ThreadUtilitys.ToMainThread(function() order = order .. "1" error("logged") end)
      Client.ThreadUtilitys.ToMainThread(function() order = order .. "2" end)
      print("holding")
      hold()
      order = order .. "."
    end)");
  Lua("request('a') for _ = 1, 100 do request('b') end");
  AwaitLine("holding");
  // These frames give the queued calls a chance to run too early, which would put "1" before the
  // ".".
  Frames(3);
  // With one battle held and a hundred waiting, the pool must still have a thread for other work.
  std::atomic<bool> poolIsFree = false;
  ThreadPool::Run([&] { poolIsFree = true; });
  ASSERT_TRUE(RunUntil([&] { return poolIsFree.load(); }));
  Lua("release()");
  Await("#reports > 0");
  // The first call raises an error after its "1", which is logged and does not keep the second
  // from running.
  EXPECT_EQ(LuaText("return reports[1]"), "a.12b");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("logged")));
}

TEST_F(WorkerTest, AThousandRequestsRunOnceEachBesideABusyMainVm) {
  WriteWorkerScript("rules", "return 1");
  // `running` would catch two battles at once. Clearing `package.loaded.rules` makes each battle
  // load the script again, at the same time as the main VM loads its own. The flag is reset before
  // the planned error, or the next battle would fail its assertion.
  WriteWorker(R"(
    local running = false
    function ThreadForFight(_, data)
      assert(not running)
      running, package.loaded.rules = true, nil
      local crypt = require "client.crypt"
      assert(crypt.desdecode("12345678", crypt.desencode("12345678", "text")) == "text")
      report(data.id * require "rules")
      running = false
      if data.id % 10 == 0 then error("planned") end
    end)");
  for (int i = 1; i <= 50; ++i) WriteScript(fmt::format("busy{}", i), "Client.Crypt.DesEncode('12345678', 'text')");
  for (int i = 1; i <= 50; ++i) {
    // Batch i asks for twenty ids: 1 to 20 for the first, 981 to 1000 for the last.
    Lua(fmt::format("for id = {0} * 20 - 19, {0} * 20 do request(nil, {{id = id}}) end require 'busy{0}'", i));
    Frames();
  }
  // Every tenth battle fails, and failures are not counted as completed. Their reports were sent
  // before the error, so there are still 1000 of them.
  AwaitLine("总战斗数：1000RunTask  完成次数   900");
  Await("#reports == 1000");
  // The reports must also arrive in the order of the requests.
  Lua("for id = 1, 1000 do assert(reports[id] == id) end");
  std::vector<std::string> errors;
  // Errors may come in over several frames, so they are gathered until there are enough; the count
  // is checked below.
  RunUntil([&] {
    std::ranges::move(TakeErrors(), std::back_inserter(errors));
    return errors.size() >= 100;
  });
  EXPECT_THAT(errors, AllOf(testing::SizeIs(100), Each(HasSubstr("planned"))));
}

TEST_F(WorkerTest, QuittingEndsABattleThatNeverWould) {
  // An error raised to stop the script is caught by `pcall`, inside a coroutine and outside it,
  // and the loop starts again. The report cannot be delivered either, because its battle never
  // ends.
  WriteWorker(R"(
    function ThreadForFight()
      report("put off for ever")
      print("fighting")
      while true do pcall(coroutine.wrap(function() while true do pcall(hold) end end)) end
    end)");
  // The second request is still waiting for its turn when the shutdown comes.
  Lua("request() request()");
  AwaitLine("fighting");
  Frames(2);
  Stop();
}

TEST_F(WorkerTest, QuittingEndsABattleWhoseErrorHandlerNeverEnds) {
  // Here an error that breaks into `hold` only leads to a handler that loops for ever.
  WriteWorker(R"(
    function ThreadForFight()
      print("fighting")
      while true do xpcall(hold, function() while true do end end) end
    end)");
  Lua("request()");
  AwaitLine("fighting");
  Frames(2);
  Stop();
}

// No thread can be made to leave a finalizer or a native call, so the process ends without them.
TEST_F(WorkerTest, QuittingEndsTheProcessWhenTheBattleVmNeverReturns) {
  // In this style each child process runs the test again from its beginning, so what stands before
  // `EXPECT_EXIT` happens there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Where the scratch folders that the children leave behind are removed with this one.
  setenv("TMPDIR", scratch.Path().c_str(), 1);
  // Opening a FIFO for reading blocks until someone opens it for writing, which nobody does. That
  // makes `io.open` a native call that does not return.
  const std::string fifo = scratch.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The first finalizer runs in the battle through `collectgarbage`. The second belongs to a
  // global and so runs only when the VM is closed.
  const std::pair<const char*, std::string> cases[] = {
      {"a finalizer in a battle", R"(
         function ThreadForFight()
           setmetatable({}, {__gc = function() print("fighting") while true do end end})
           collectgarbage()
         end)"},
      {"a finalizer at the end", R"(
         kept = setmetatable({}, {__gc = function() while true do end end})
         function ThreadForFight() print("fighting") end)"},
      {"a native call", fmt::format(R"(function ThreadForFight() print("fighting") io.open("{}") end)", fifo)}};
  for (const auto& [name, worker] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          WriteWorker(worker);
          Lua("request()");
          AwaitLine("fighting");
          Stop();
        },
        testing::ExitedWithCode(1), "shutting down has waited 5 s for the battle worker's VM; the process ends now");
  }
}

TEST_F(WorkerTest, AScriptMayDriveAVmOfItsOwn) {
  WriteWorker("function ThreadForFight(text, data) last = {text, data.n} end");
  WriteWorkerScript("double", "return n * 2");
  // This VM has its own globals, so `last` stays nil in the main one. The table given to `DoFile`
  // supplies the script's `n`: 21 * 2 = 42. After `OnDispose`, `GoLua` does nothing, while
  // `DoString` still raises an error.
  Lua(R"(
    local list = Client.ThreadList()
    list:GoLua("text", nil, {n = 4})
    local got = list:DoString("return last", "probe")[0]
    assert(got[1] == "text" and got[2] == 4 and last == nil)
    assert(list:DoFile("double", {n = 21})[0] == 42)
    assert(select(2, list:LoaderScript("double")) == "return n * 2" and not list:LoaderScript("none"))
    list:DoString("ThreadForFight = nil")
    fails("no function", list.GoLua, list)
    list:OnDispose()
    list:GoLua()
    fails("disposed", list.DoString, list, ""))");
}

TEST_F(WorkerTest, FightsTheSampleBattle) {
  WriteWorkerScript("thread/fightMain",
                    ReadFile(SourcePath("sample/Assets/LuaScriptsThreadFight/game/thread/fightMain.lua.bytes")));
  WriteScript("simulation", ReadFile(SourcePath("sample/Assets/LuaScripts/fight/simulation.lua.bytes")));
  Lua(R"(
    local simulation = require "simulation"
    simulation.run({units = {{side = 1, x = 0, z = 0, hp = 10, attack = 3},
                             {side = 2, x = 4, z = 2, hp = 5, attack = 4, speed = 1}}}, function(o) outcome = o end)
    simulation.run({}, function(_, text) problem = text end))");
  // Battles run in order, so once the second has failed for want of units, the outcome of the
  // first is there.
  Await("problem ~= nil");
  // Unit 2 has speed 1 and takes one cell where unit 1 takes two. Its 5 hp fall to 2 after a hit
  // of 3, so the last hit counts 2 and not the full attack. Sorted keys make the JSON text
  // comparable.
  Lua(R"(
    local json, first, sorted = require "rapidjson", outcome.turns[1], {sort_keys = true}
    assert(json.encode(first.moves, sorted) ==
           '[{"path":[{"x":1,"z":0},{"x":2,"z":0}],"unit":1},{"path":[{"x":3,"z":2}],"unit":2}]')
    assert(json.encode(outcome.turns[3].hits, sorted) == '[{"damage":2,"hp":0,"target":2,"unit":1}]')
    assert(#first.hits == 0 and #outcome.turns == 3 and outcome.winner == 1))");
}

}  // namespace
}  // namespace quorlen
