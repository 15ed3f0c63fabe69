/*
 * Times two parts of a battle against a yardstick from the same process. A target search is first
 * checked against a Lua loop that gives the same answer, then raced with it. Battles are started
 * next, and a counter that each of them raises at its end tells the frame loop when to stop; the
 * best mean frame is set against frames without battles.
 */
#include <algorithm>

#include "bench.h"
#include "core/thread/thread_utilitys.h"
#include "platform/script/script.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

Action Function(Game& game, std::string_view source) { return game.Lua(source).If<ScriptFunction>()->As<Action>(); }

const Benchmark kFindAttack("FindAttack", [] {
  Game game;
  // The units fill a 10 by 10 grid, and every seventh has no HP. The one for i = 55 stands on
  // `here` with HP 6, so the loop returns its key, 56.
  game.Lua(R"(
    units, here = {}, Client.Vector3(5, 0, 5)
    for i = 0, 99 do units[i + 1] = {HP = i % 7, GridPos = Client.Vector3(i % 10, 0, i // 10)} end
    function findAttack(list, from, range)
      local best, result, x, y, z = 9999, 0, from.x, from.y, from.z
      for key = 1, #list do
        local unit = list[key]
        local at = unit.GridPos
        local dz = at.z - z
        if dz >= -range and dz <= range then
          local dx = at.x - x
          if dx >= -range and dx <= range and unit.HP > 0 then
            local distance = (dx * dx + (at.y - y) ^ 2 + dz * dz) ^ 0.5
            if distance < best then best, result = distance, key end
          end
        end
      end
      return result
    end
    assert(findAttack(units, here, 3) == Client.FightTool.FindAttack(units, here, 3))
    function loop(find) return function() for _ = 1, 1000 do find(units, here, 3) end end end)");
  AtMost("FindAttack over 100 units / the same loop in Lua",
         Ratio(Function(game, "return loop(Client.FightTool.FindAttack)"), Function(game, "return loop(findAttack)")),
         1);
});

const Benchmark kWorker("battle worker", [] {
  Game game;
  game.WriteAsset("Assets/LuaScriptsThreadFight/game/thread/fightMain.lua.bytes", R"(
    function ThreadForFight()
      for x = 1, 50000 do Client.FightTool.FindPath({x = x % 9, z = 0}, {x = 4, z = 7}) end
      Client.ThreadUtilitys.ToMainThread(function() Client.LuaService.DoString("fought = fought + 1") end)
    end)");
  const Action work = Function(game, "fought = 0 return function() for i = 1, 10000 do local _ = {i} end end");
  // The mean frame, over at least 200 and until that many battles are over.
  const auto frameSeconds = [&](int battles) {
    game.Lua(fmt::format("fought = 0 for _ = 1, {} do Client.ThreadForFight.InitLua() end", battles));
    double total = 0;
    int frames = 0;
    // With 0 battles this runs exactly 200 frames. With 5 it goes on past 200 until `fought`
    // reaches 5, so that no battle runs on into the next measurement.
    for (; frames < 200 || *game.Lua("return fought").IfNumber() < battles; ++frames) {
      total += Seconds([&] {
        ThreadUtilitys::OnGameUpdate();
        work();
        game.Frames();
      });
    }
    return total / frames;
  };
  double busy = 1, usual = 1;
  // The smallest of five means counts, with the two kinds taken in turn, so a passing load hardly
  // shows.
  for (int round = 0; round < 5; ++round) {
    busy = std::min(busy, frameSeconds(5));
    usual = std::min(usual, frameSeconds(0));
  }
  AtMost("a frame while battles run / its usual time", busy / usual, 1.2);
});

}  // namespace
}  // namespace quorlen::bench
