#pragma once

#include <memory>
#include <string>

#include "platform/base/callback.h"
#include "platform/base/event.h"

namespace quorlen {

// Something that finishes later, on the main thread. A routine waits for one with `co_await`.
class Operation {
 public:
  virtual ~Operation() = default;

  bool IsDone() const { return _done; }
  bool Succeeded() const { return _done && _error.empty(); }
  // Empty unless it has failed.
  const std::string& ErrorText() const { return _error; }
  // Calls `callback` when it finishes, or now if it has. Its error is logged.
  void WhenDone(const Action& callback);

  // For whoever does the work. Only the first of these calls counts.
  void Finish();
  void Fail(std::string error);

 private:
  Event<> _onDone;
  std::string _error;
  bool _done = false;
};

}  // namespace quorlen
