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
  // In turn, because all timers share the list of those that wait for the VM's end.
  const auto best = [](int count) {
    Waiting waiting(count);
    std::pair seconds(1e9, 1e9);
    for (int round = 0; round < 15; ++round) {
      seconds.first = std::min(seconds.first, Seconds([&] { waiting.StartAndStop(); }));
      seconds.second = std::min(seconds.second, Seconds([&] { waiting.Step(); }));
    }
    return seconds;
  };
  const auto few = best(1000), many = best(1000000);
  AtMost("a start and a stop with 1,000,000 timers pending / with 1,000", many.first / few.first, 3);
  AtMost("a step with nothing due, with 1,000,000 pending / with 1,000", many.second / few.second, 1.2);
});

}  // namespace
}  // namespace quorlen::bench
