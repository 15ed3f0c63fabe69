#pragma once

#include <future>

#include "platform/base/callback.h"

namespace quorlen {

// Work on a pool thread that other work can follow and any thread can wait for. A default one is finished.
class Job {
 public:
  // `work` starts when `after` has finished, and not at all if that failed.
  static Job Schedule(Action work, const Job& after = {});

  // Waits, and raises the error that ended it or a job before it.
  void Complete() const;

 private:
  std::shared_future<void> _done;
};

}  // namespace quorlen
