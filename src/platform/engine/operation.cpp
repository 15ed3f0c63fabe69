#include "platform/engine/operation.h"

namespace quorlen {

void Operation::WhenDone(const Action& callback) {
  if (!_done) return _onDone.Add(callback);
  if (callback) LogErrors(callback);
}

void Operation::Finish() {
  if (std::exchange(_done, true)) return;
  // A callback may drop the last reference to this operation.
  const Event<> callbacks = std::move(_onDone);
  callbacks.RaiseLogged();
}

void Operation::Fail(std::string error) {
  if (_done) return;
  _error = error.empty() ? "failed" : std::move(error);
  Finish();
}

}  // namespace quorlen
