/*
 * Opens and closes windows many times in a running game and checks that the heap after a long run
 * stays within 1% of the heap after a short one. Two windows with the same script and prefab take
 * different paths: one reopens after a single closed frame, the other stays closed long enough to
 * be unloaded. Both go through one helper, which runs a full Lua collection before it reads the
 * heap.
 */
#include "bench.h"
#include "support/game.h"
#include "ui/framework/ui_service.h"

namespace quorlen::bench {
namespace {

const Benchmark kWindows("windows", [] {
  Game game;
  game.Spawn(R"({"name": "root", "components": {"LuaUIRoot": {"_settings": {"_defaultFormInfo": {}}}},
                 "children": [{"name": "canvas", "components": {"Canvas": {}}}]})");
  for (const char* name : {"Kept", "Unloaded"}) {
    game.WriteScript(fmt::format("{}Form", name),
                     "function onOpen() opened = true end function onClose() opened = false end "
                     "function onDestroy() _G.unloads = (_G.unloads or 0) + 1 end");
    game.WriteAsset(fmt::format("Assets/AssetsPackages/prefabs/ui/{}.prefab", name),
                    R"({"name": "w", "components": {"Image": {}, "Button": {}, "ButtonGetLuaEventTrigger":
                      {"_functionName": "onClose"}}, "children": [{"name": "t", "components": {"Text": {"text": "a"}}}]})");
  }
  // A window opened 25 times is kept for good; one that waits closed long enough for the sweep is loaded anew.
  const auto heapAfter = [&](const char* name, int cycles, int closedFrames, double frameSeconds) {
    for (int i = 0; i < cycles; ++i) {
      UIHelper::Open(name);
      game.Frames(3);
      UIHelper::Close(name);
      game.Frames(closedFrames, frameSeconds);
    }
    game.Lua("Client.LuaService.FullGc()");
    return static_cast<double>(HeapBytes());
  };
  const double warm = heapAfter("Kept", 100, 1, Game::kFrameSeconds);
  AtMost("heap after 10,000 more opens and closes / after 100", heapAfter("Kept", 10000, 1, Game::kFrameSeconds) / warm,
         1.01);

  // Six closed frames of 6 seconds each keep the window closed for 36 seconds in each cycle.
  const auto unloaded = [&](int cycles) { return heapAfter("Unloaded", cycles, 6, 6.0); };
  const double loaded = unloaded(100);
  AtMost("the same for a window unloaded after each close", unloaded(10000) / loaded, 1.01);
  // The count runs on across both calls: 100 + 10,000 cycles, with one onDestroy for each.
  AtLeast("templates unloaded in them", game.Lua("return unloads").IfNumber().value_or(0), 10100);
});

}  // namespace
}  // namespace quorlen::bench
