#pragma once

#include "platform/base/callback.h"

namespace quorlen {

// The thread that runs the frame loop and owns the scene.
class MainThread {
 public:
  // Makes the calling thread the main one.
  static void Claim() { _isCurrent = true; }
  static bool IsCurrent() { return _isCurrent; }

  // From any thread: runs `action` at the start of the next frame. Its error is logged.
  static void Post(Action action);
  static void RunPosted();
  static void DropPosted();

 private:
  static inline thread_local constinit bool _isCurrent = false;
};

// Background threads, started as work arrives.
class ThreadPool {
 public:
  // An error that leaves `work` is logged. Work that is `longRunning` never makes other work wait for a thread.
  static void Run(Action work, bool longRunning = false);
  // Drops the work that has not started, and any that comes later, and waits for the rest.
  static void Stop();
};

// Raises an overflow error when the calling thread is near the end of its stack. Call it in any recursion whose depth a
// script or a file decides.
void RequireStackRoom();

}  // namespace quorlen
