#include "bench.h"
#include "core/logger/log_console.h"
#include "platform/toolkit/scroll_view.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

const Benchmark kLogWindow("log window", [] {
  Game game;
  const Ref<SceneObject> console = SceneObject::Create();
  console->AddComponent<LogConsole>();
  const auto bestScroll = [&](int newLines) {
    for (int i = 0; i < newLines; ++i) Log::OnMessage().Raise({LogType::Log, "a line of the log"});
    const auto scroll = [&] {
      for (int frame = 0; frame < 20; ++frame) {
        console->GetComponentInChildren<ScrollRect>()->SetNormalizedPosition(1, frame / 20.0f);
        game.Frames();
      }
    };
    double best = 1e9;
    for (int round = 0; round < 30; ++round) best = std::min(best, Seconds(scroll));
    return best;
  };
  const double few = bestScroll(1000);
  AtMost("a scrolling frame with 100,000 lines / with 1,000", bestScroll(99000) / few, 1.5);
});

}  // namespace
}  // namespace quorlen::bench
