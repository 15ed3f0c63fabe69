#include "lua/host/lua_service.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

using Tasks = GameTest;

TEST_F(Tasks, LevelsRunFromTheHighestEachAfterAllJobsOfTheLast) {
  EXPECT_EQ(LuaText(R"(
    local queue, order, finish = Client.TaskQueue(), "", nil
    local function job(name) return function(done) order = order .. name done() end end
    queue.OnDone:Add(function() order = order .. "." end)
    queue:Start()
    queue:AddTask(job "z", 1)
    queue:AddTask(job "a", 5)
    queue:AddTask(function(done) order = order .. "w" finish = done end, 3)
    queue:AddTask(job "b", 5)
    queue:AddTask(job "c", 3)
    queue:AddTask(nil, 2)
    assert(queue.Count == 4)
    queue:Start()
    assert(order == ".abwc")
    queue:AddTask(job "3", 3)
    queue:AddTask(job "5", 5)
    queue = nil
    collectgarbage()
    finish()
    return order
  )"),
            ".abwc53z.");
}

TEST_F(Tasks, ThousandsOfLevelsThatFinishAtOnceDoNotUseUpTheStack) {
  Lua(R"(
    local queue, next, ends = Client.TaskQueue(), 2000, 0
    for level = 1, next do queue:AddTask(function(done) assert(level == next) next = next - 1 done() end, level) end
    queue.OnDone:Add(function() ends = ends + 1 end)
    queue:Start()
    assert(next == 0 and ends == 1)
  )");
}

TEST_F(Tasks, AQueueUnderWayDoesNotKeepTheVmFromEnding) {
  Lua(R"(
    queue, node = Client.TaskQueue(), Client.TaskNode(function() end, 1)
    node.OnDone:Add(function() end)
    queue.OnDone:Add(function() end)
    for level = 1, 2 do queue:AddTask(function(done) finish = done end, level) end
    queue:Start()
  )");
  EXPECT_NO_THROW(LuaService::Startup());
}

}  // namespace
}  // namespace quorlen
