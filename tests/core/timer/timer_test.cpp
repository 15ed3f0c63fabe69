#include <map>
#include <random>

#include "core/timer/timer_helper.h"
#include "lua/host/lua_service.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Timers : public GameTest {
 protected:
  void Pass(int64_t milliseconds) {
    clock += milliseconds;
    manager->Tick();
  }

  int64_t clock = 5000;
  const std::shared_ptr<Horologium> manager = std::make_shared<Horologium>([this] { return clock / 1000.0; });
};

TEST_F(Timers, FireInTheStepThatReachesTheirEnd) {
  constexpr int64_t kDay = 86'400'000;
  const struct {
    double seconds;
    int64_t end, step;
  } cases[] = {{1.234, 6234, 6230}, {1.238, 6240, 6240}, {0, 5000, 5010},
               {1, 6000, 6000},     {2.5, 7500, 7500},   {86400 * 40, 40 * kDay + 5000, 40 * kDay + 5000}};
  std::map<double, int64_t> fired;
  for (const auto& c : cases) {
    EXPECT_EQ(manager
                  ->StartTimer(
                      c.seconds, [&, c] { fired[c.seconds] += manager->Now(); }, false)
                  ->EndPoint(),
              c.end);
  }
  Pass(50 * kDay);
  for (const auto& c : cases) EXPECT_EQ(fired[c.seconds], c.step) << c.seconds;
}

TEST_F(Timers, AHandlerThatStopsAnotherOrRaisesAffectsNothingElse) {
  std::string order;
  std::shared_ptr<Timer> victim;
  manager->StartTimer(
      0.5, [&] { order += 'a', victim->Stop(), manager->Tick(); }, false);
  victim = manager->StartTimer(
      0.5, [&] { order += 'v'; }, true);
  manager->StartTimer(
      0.5, [] { throw Error("broken"); }, false);
  manager->StartTimer(
      0.5, [&] { order += 'b'; }, false);
  Pass(500);
  Pass(5000);
  EXPECT_EQ(order, "ab");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(Timers, AgreeWithASortedListOverALongRandomRun) {
  struct Planned {
    int id;
    int64_t length;
    bool loops;
  };
  using Firing = std::pair<int64_t, int>;
  std::multimap<int64_t, Planned> model;
  std::vector<Firing> expected, actual;
  int64_t step = clock, longest = 0;
  const auto plan = [&](Planned timer) {
    const int64_t end = clock + timer.length;
    model.emplace(std::max((end + 2) / 10 * 10, step + 10), timer);
  };

  std::vector<std::shared_ptr<Timer>> timers;
  for (int id = 0; id < 200; ++id) {
    timers.push_back(manager->CreateTimer());
    timers.back()->OnExpire.Add([&, id] { actual.emplace_back(manager->Now(), id); });
  }
  std::mt19937 random(7);
  const int64_t reaches[] = {30, 1100, 110'000, 11'000'000}, scales[] = {0, 1, 1, 3, 100};
  for (int frame = 0; frame < 20000; ++frame) {
    const Planned timer{static_cast<int>(random() % timers.size()), static_cast<int64_t>(random() % reaches[frame % 4]),
                        random() % 8 == 0};
    timers[timer.id]->Stop();
    std::erase_if(model, [&](const auto& entry) { return entry.second.id == timer.id; });
    if (random() % 5 != 0) {
      timers[timer.id]->Start(timer.length / 1000.0, timer.loops);
      plan(timer);
    }

    Pass((random() % 200 == 0 ? random() % 200'000 : random() % 40) * scales[frame / 500 % 5]);
    while (!model.empty() && model.begin()->first <= clock) {
      const auto due = model.extract(model.begin());
      expected.emplace_back(step = due.key(), due.mapped().id);
      longest = std::max(longest, due.mapped().length);
      if (due.mapped().loops) plan(due.mapped());
    }
    step = clock / 10 * 10;
  }
  EXPECT_TRUE(std::ranges::is_sorted(actual, {}, &Firing::first));
  std::ranges::sort(actual);
  std::ranges::sort(expected);
  EXPECT_GT(expected.size(), 10000u);
  // Beyond 10,000 s a timer waits in the fourth wheel, and cascades through the third and the second.
  EXPECT_GT(longest, 10'000'000);
  EXPECT_TRUE(actual == expected);
}

TEST_F(Timers, ScriptsHaveGameTimeAndRealTimeUntilTheirVmEnds) {
  Lua(R"(
    game, real = 0, 0
    Client.TimerHelper.GetScaledHorologium():StartTimer(0.5, function() game = game + 1 end, true)
    local timer = Client.TimerHelper.GetUnscaledHorologium():CreateTimer()
    timer.OnExpire:Add(function() real = real + 1 assert(timer:GetRemainingPoint() == 500) end)
    timer:Start(0.5, true)
    own = Client.Horologium(function() return 0 end)
    fails("not a number", timer.Start, timer, 0 / 0)
    fails("another manager", Client.Horologium.AddTimer, Client.TimerHelper.GetScaledHorologium(), timer)
    collectgarbage()
  )");
  Advance(1);
  Lua("Client.Time.timeScale = 0");
  Advance(1);
  EXPECT_EQ(LuaText("return game .. ' ' .. real"), "2 4");
  LuaService::Startup();
  Advance(1);
}

}  // namespace
}  // namespace quorlen
