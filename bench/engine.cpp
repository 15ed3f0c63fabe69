/*
 * Measures what 100,000 objects without an update of their own add to a frame, and what memory a
 * headless run of the sample takes at its peak.
 */
#include <algorithm>

#include "bench.h"
#include "platform/engine/behaviour.h"
#include "support/game.h"
#include "support/process.h"

namespace quorlen::bench {
namespace {

class Idle : public Behaviour {};

class Busy : public Behaviour {
  void Update() override { ++_frames; }
  int _frames = 0;
};

const Benchmark kIdleObjects("idle objects", [] {
  Game game;
  for (int i = 0; i < 100; ++i) SceneObject::Create()->AddComponent<Busy>();
  const auto bestFrames = [&] {
    double best = 1e9;
    // The fastest of 200 rounds counts, since other load on the machine can only lengthen a round.
    for (int round = 0; round < 200; ++round) best = std::min(best, Seconds([&] { game.Frames(200); }));
    return best;
  };
  // Must be taken before the idle objects are created, as nothing here removes them again.
  const double without = bestFrames();
  for (int i = 0; i < 100000; ++i) SceneObject::Create()->AddComponent<Idle>();
  AtMost("a frame with 100,000 idle objects / without", bestFrames() / without, 1.2);
});

const Benchmark kMemory("headless memory", [] {
  const ScratchFolder data;
  Process client({BuildPath("quorlen"), "--headless", "--mode", "simulate", "--project", SourcePath("sample"), "--data",
                  data.Path(), "--step", "0.02", "--frames", "3000"});
  if (client.Wait() != 0) throw Error(client.Errors());
  AtMost("peak memory of the sample, MiB", static_cast<double>(client.PeakMemory()) / (1 << 20), 60);
});

}  // namespace
}  // namespace quorlen::bench
