#pragma once

#include <stop_token>
#include <string>

#include "platform/engine/operation.h"

namespace quorlen {

// Blocking I/O, done off the main thread.
//
// Stepped frames take no real time, so thousands would pass during the quickest answer. A stepped frame therefore waits
// for work that has only just begun, which lets a run of a fixed number of frames do the same things every time.
class BackgroundIo {
 public:
  // `work` should return soon after its token is stopped: through the result, or because the engine is stopping. `done`
  // then runs on the main thread, with the text of the error that `work` raised or an empty one.
  static std::stop_source Run(Callback<void(std::stop_token)> work, Callback<void(const std::string&)> done);
  // The same, for work whose outcome is that of `operation`.
  static std::stop_source Run(Callback<void(std::stop_token)> work, std::shared_ptr<Operation> operation);
};

}  // namespace quorlen
