#include "platform/transport/io_loop.h"

#include <boost/asio/io_context.hpp>
#include <chrono>

#include "platform/engine/engine.h"

namespace quorlen {
namespace {

using WallClock = std::chrono::steady_clock;

// A quarter of a frame at 30 frames a second. What a flood brings beyond that waits in the kernel's buffers.
constexpr std::chrono::milliseconds kTimePerFrame(8);

WallClock::time_point deadline;

class Loop : public boost::asio::io_context {
 private:
  void Poll() {
    deadline = WallClock::now() + kTimePerFrame;
    restart();
    for (bool busy = true; busy && IoLoop::HasTimeLeft();) LogErrors([&] { busy = poll_one() > 0; });
  }

  Subscription _poll = Engine::On(Phase::Io).Subscribe([this] { Poll(); });
  Subscription _release = Engine::On(Phase::Release).Subscribe([this] { shutdown(); });
};

}  // namespace

boost::asio::io_context& IoLoop::Context() {
  static Loop& loop = *new Loop;
  return loop;
}

bool IoLoop::HasTimeLeft() { return WallClock::now() < deadline; }

}  // namespace quorlen
