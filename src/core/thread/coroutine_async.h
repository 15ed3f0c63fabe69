#pragma once

#include <cstdint>
#include <future>
#include <memory>

#include "platform/engine/routine.h"

namespace quorlen {

// Lets code on a pool thread wait until a main-thread routine has ended.
class CoroutineAsync {
 public:
  CoroutineAsync();

  // Main thread only. A routine that fails or is stopped has ended too.
  void Run(Routine routine);
  void Run(RoutineHandle running);
  // From any thread: a task that is done when the last run has ended or, before any run, when the first has.
  std::shared_future<void> Wait() const;

  // Free for the holder's use.
  uint32_t PoolId = 0;
  bool IsActive = false;

 private:
  class Signal;

  static Routine RunThenSignal(std::shared_ptr<Signal> signal, Routine routine);

  std::shared_ptr<Signal> _waitHandle;
};

}  // namespace quorlen
