#pragma once

#include <future>
#include <memory>

#include "platform/base/callback.h"
#include "platform/engine/routine.h"
#include "platform/script/value.h"

namespace quorlen {

class CoroutineAsync;

enum class TaskCreationOptions { None = 0, PreferFairness = 1, LongRunning = 2 };

// The bridge between the thread pool and the main thread. A script's function that waits in it does not keep the VM
// from ending, and is not called after that.
class ThreadUtilitys {
 public:
  using Work = Callback<Value()>;
  using Completion = Callback<void(const Value&)>;

  // From any thread: queues `action` for the next drain. `delay` counts whole seconds of real time.
  static void ToMainThread(Action action);
  static void ToMainThread(float delay, Action action);
  // The drain. What is queued while it runs waits for the next one.
  static void OnGameUpdate();

  // Runs `func` on the pool, then `callback` with its result on the main thread. An error of either is logged there.
  // A script's `func` cannot leave the main thread, so it runs there, in a later frame.
  static void AsyncAction(Work func, Completion callback, TaskCreationOptions taskCreationOptions);
  static void AsyncActionLight(Work func, Completion callback);

  // Waits for `task` a frame at a time, and raises its error.
  static Routine AsIEnumerator(std::shared_future<void> task);
  static std::shared_ptr<CoroutineAsync> CreateAsync();
};

}  // namespace quorlen
