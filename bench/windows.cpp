#include "bench.h"
#include "support/game.h"
#include "ui/framework/ui_service.h"

namespace quorlen::bench {
namespace {

const Benchmark kWindows("windows", [] {
  Game game;
  game.Spawn(R"({"name": "root", "components": {"LuaUIRoot": {"_settings": {"_defaultFormInfo": {}}}},
                 "children": [{"name": "canvas", "components": {"Canvas": {}}}]})");
  game.WriteScript("WindowForm", "function onOpen() opened = true end function onClose() opened = false end");
  game.WriteAsset(
      "Assets/AssetsPackages/prefabs/ui/Window.prefab",
      R"({"name": "w", "components": {"Image": {}}, "children": [{"name": "t", "components": {"Text": {"text": "a"}}}]})");
  const auto heapAfter = [&](int cycles) {
    for (int i = 0; i < cycles; ++i) {
      UIHelper::Open("Window");
      game.Frames(3);
      UIHelper::Close("Window");
      game.Frames();
    }
    game.Lua("Client.LuaService.FullGc()");
    return static_cast<double>(HeapBytes());
  };
  const double warm = heapAfter(100);
  AtMost("heap after 10,000 more opens and closes / after 100", heapAfter(10000) / warm, 1.01);
});

}  // namespace
}  // namespace quorlen::bench
