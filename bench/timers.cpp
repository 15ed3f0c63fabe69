#include "bench.h"
#include "core/timer/horologium.h"

namespace quorlen::bench {
namespace {

// A manager whose timers are due in one to two days.
struct Waiting {
  explicit Waiting(int count) {
    for (int i = 0; i < count; ++i) manager->StartTimer(86400 * (1 + static_cast<double>(i) / count), nullptr, false);
  }

  void StartAndStop() const {
    for (int i = 0; i < 100000; ++i) manager->StartTimer(i % 2 ? i * 1.7 : i * 0.001, nullptr, false)->Stop();
  }
  void Step() {
    for (int i = 0; i < 100000; ++i) {
      seconds += 0.01;
      manager->Tick();
    }
  }

  double seconds = 0;
  std::shared_ptr<Horologium> manager = std::make_shared<Horologium>([this] { return seconds; });
};

const Benchmark kTimers("timers", [] {
  Waiting few(1000);
  // Before the million exist, because all timers share the list of those that wait for the VM's end.
  const auto best = [](const Waiting& waiting) {
    double seconds = 1e9;
    for (int round = 0; round < 15; ++round) seconds = std::min(seconds, Seconds([&] { waiting.StartAndStop(); }));
    return seconds;
  };
  const double withFew = best(few);
  Waiting many(1000000);
  AtMost("a start and a stop with 1,000,000 timers pending / with 1,000", best(many) / withFew, 3);
  AtMost("a step with nothing due, with 1,000,000 pending / with 1,000",
         Ratio([&] { many.Step(); }, [&] { few.Step(); }), 1.2);
});

}  // namespace
}  // namespace quorlen::bench
