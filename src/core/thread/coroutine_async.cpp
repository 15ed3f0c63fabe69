/*
 * Runs a routine on the global driver inside a wrapper that rearms a shared `Signal` at the start
 * and sets it at the end, which completes the future that other threads wait on.
 */
#include "core/thread/coroutine_async.h"

#include <mutex>

#include "core/thread/coroutine_helper.h"

namespace quorlen {

// An event that stays set until it is reset.
class CoroutineAsync::Signal {
 public:
  void Set() {
    const std::lock_guard lock(_lock);
    if (!std::exchange(_isSet, true)) _promise.set_value();
  }

  void Reset() {
    const std::lock_guard lock(_lock);
    // An unset signal keeps its promise, so that whoever waited before the first run is released
    // by it.
    if (!std::exchange(_isSet, false)) return;
    _promise = {};
    _future = _promise.get_future();
  }

  std::shared_future<void> Future() {
    const std::lock_guard lock(_lock);
    return _future;
  }

 private:
  std::mutex _lock;
  std::promise<void> _promise;
  std::shared_future<void> _future = _promise.get_future();
  bool _isSet = false;
};

CoroutineAsync::CoroutineAsync() : _waitHandle(std::make_shared<Signal>()) {}

Routine CoroutineAsync::RunThenSignal(std::shared_ptr<Signal> signal, Routine routine) {
  signal->Reset();
  struct SetAtEnd {
    // Runs on return, on an exception and when the suspended frame is destroyed; the frame's own
    // `signal` parameter keeps the object alive until then.
    ~SetAtEnd() { signal.Set(); }
    Signal& signal;
  } setAtEnd{*signal};
  co_await std::move(routine);
}

void CoroutineAsync::Run(Routine routine) {
  CoroutineHelper::StartCoroutine(RunThenSignal(_waitHandle, std::move(routine)));
}

void CoroutineAsync::Run(RoutineHandle running) { Run(WaitFor(std::move(running))); }

std::shared_future<void> CoroutineAsync::Wait() const { return _waitHandle->Future(); }

}  // namespace quorlen
