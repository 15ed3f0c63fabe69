#include <atomic>
#include <thread>

#include "core/thread/coroutine_async.h"
#include "core/thread/coroutine_helper.h"
#include "core/thread/thread_utilitys.h"
#include "lua/host/lua_service.h"
#include "platform/base/threads.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Drivers : public GameTest {
 protected:
  void SetUp() override {
    Lua(R"(function ticker(text) return function() while true do coroutine.yield() print(text) end end end
           driver = Client.CoroutineHelper.Create("[Test]", false))");
  }
};

TEST_F(Drivers, HandlesCountFromZeroUntilAReset) {
  Lua(R"(
    Client.CoroutineHelper.StopCoroutine(3)
    assert(driver:Start(function() end) == 0 and driver:Start(ticker("a")) == 1 and driver:Start(ticker("b")) == 2)
    fails("no routine 5", function() return driver[5] end)
    fails("no routine -1", driver.Stop, driver, -1)
    driver:Stop(1)
  )");
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("b"));
  Lua(R"(
    assert(driver[0] == nil and driver[2])
    local host = driver.Runtime
    driver:Destroy(function() assert(not Client.IsAlive(host)) end)
    fails("has no host", driver.Start, driver, ticker("c"))
    driver:Reset()
    assert(driver:Start(ticker("d")) == 0)
  )");
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("d"));
}

TEST_F(Drivers, ANameIsTakenOverWithoutStoppingItsHolder) {
  Lua(R"(driver:Start("n", ticker("first")) driver:Start("n", ticker("second")) driver:Stop("n") driver:Stop("other"))");
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("first"));
}

TEST_F(Drivers, ARoutineMayResetItsOwnDriver) {
  Lua("driver:Start(function() coroutine.yield() driver:Reset() coroutine.yield() print('late') end)");
  Frames(3);
  EXPECT_THAT(TakeLines(), IsEmpty());
}

using Dispatch = GameTest;

TEST_F(Dispatch, ADrainRunsWhatWasQueuedBeforeItInOrder) {
  for (const char* text : {"1", "2"})
    std::thread([=] { ThreadUtilitys::ToMainThread([=] { Log::Info("{}", text); }); }).join();
  Lua(R"(
    local post = Client.ThreadUtilitys.ToMainThread
    post(nil)
    post(function() post(function() print("next") end) error("raised") end)
    post(0.9, function() print(3) end)
    post(1.99, function() print("delayed") end)
  )");
  ThreadUtilitys::OnGameUpdate();
  EXPECT_THAT(TakeLines(), ElementsAre("1", "2", "3"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("raised")));
  Advance(0.98);
  ThreadUtilitys::OnGameUpdate();
  EXPECT_THAT(TakeLines(), ElementsAre("next"));
  Frames();
  ThreadUtilitys::OnGameUpdate();
  EXPECT_THAT(TakeLines(), ElementsAre("delayed"));
}

TEST_F(Dispatch, WhatAScriptQueuedDoesNotKeepTheVmFromEnding) {
  Lua(R"(
    local post = Client.ThreadUtilitys.ToMainThread
    post(function() print("queued") end)
    post(2, function() print("delayed") end)
    Client.ThreadUtilitys.AsyncAction(function() print("work") end, print)
  )");
  LuaService::Uninit();
  Advance(3);
  ThreadUtilitys::OnGameUpdate();
  EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Dispatch, HostWorkUsesThePoolAndScriptWorkTheMainThread) {
  std::optional<std::string> where;
  ThreadUtilitys::AsyncActionLight(
      [] { return Value(MainThread::IsCurrent()); },
      [&](const Value& onMain) { where = onMain.ToString() + Value(MainThread::IsCurrent()).ToString(); });
  ASSERT_TRUE(RunUntil([&] { return where.has_value(); }));
  EXPECT_EQ(where, "FalseTrue");

  Lua("Client.ThreadUtilitys.AsyncAction(function() return Client.SceneObject('made').name end, print)");
  EXPECT_THAT(TakeLines(), IsEmpty());
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("made"));

  ThreadUtilitys::AsyncActionLight([]() -> Value { throw Error("raised"); }, [](const Value&) { FAIL(); });
  EXPECT_TRUE(RunUntil([&] { return TakeErrors() == std::vector<std::string>{"raised"}; }));
}

TEST_F(Dispatch, APoolThreadWaitsForARoutineAndARoutineForATask) {
  const auto gate = std::make_shared<Operation>();
  const auto waiter = ThreadUtilitys::CreateAsync();
  waiter->Run(WaitFor(gate));
  std::promise<void> task;
  ThreadPool::Run([&] {
    waiter->Wait().get();
    task.set_exception(std::make_exception_ptr(Error("the task failed")));
  });
  const RoutineHandle watching =
      (*CoroutineHelper::Global())[CoroutineHelper::StartCoroutine(ThreadUtilitys::AsIEnumerator(task.get_future()))];
  EXPECT_FALSE(RunUntil([&] { return watching->IsDone(); }, 0.05));
  gate->Finish();
  EXPECT_TRUE(RunUntil([&] { return watching->IsDone(); }));
  EXPECT_THAT(TakeErrors(), ElementsAre("the task failed"));
  ThreadPool::Stop();
}

}  // namespace
}  // namespace quorlen
