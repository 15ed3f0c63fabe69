#pragma once

namespace boost::asio {
class io_context;
}

namespace quorlen {

// The event loop of every socket. Its handlers run on the main thread in `Phase::Io`, for a bounded time in each frame,
// and their errors are logged. Those still pending at shutdown are destroyed without being called.
class IoLoop {
 public:
  // Main thread only. It is never destroyed, so a socket may outlive the engine.
  static boost::asio::io_context& Context();
  // False once this frame's share is used up. A handler with more to do then posts the rest.
  static bool HasTimeLeft();
};

}  // namespace quorlen
