/*
 * Checks that a frame spent scrolling a log console costs about the same with 100,000 lines in it
 * as with 1,000.
 */
#include "bench.h"
#include "core/logger/log_console.h"
#include "platform/toolkit/scroll_view.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

const Benchmark kLogWindow("log window", [] {
  Game game;
  const Ref<SceneObject> longer = SceneObject::Create(), shorter = SceneObject::Create();
  // The longer console is made first and still listens while the shorter one is filled, so it ends
  // with 99,000 + 1,000 = 100,000 lines.
  for (const auto& [console, newLines] : {std::pair(longer, 99000), {shorter, 1000}}) {
    console->AddComponent<LogConsole>();
    for (int i = 0; i < newLines; ++i) Log::OnMessage().Raise({LogType::Log, "a line of the log"});
  }
  const auto scroll = [&](const Ref<SceneObject>& console) {
    // Shows one console at a time, so that a frame is not charged for the other.
    for (const Ref<SceneObject>& each : {longer, shorter}) each->SetActive(each == console);
    for (int frame = 0; frame < 20; ++frame) {
      console->GetComponentInChildren<ScrollRect>()->SetNormalizedPosition(1, frame / 20.0f);
      game.Frames();
    }
  };
  AtMost("a scrolling frame with 100,000 lines / with 1,000", Ratio([&] { scroll(longer); }, [&] { scroll(shorter); }),
         1.5);
});

}  // namespace
}  // namespace quorlen::bench
