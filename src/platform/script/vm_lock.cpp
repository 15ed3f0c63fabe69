/*
 * Counts the owner's holds under a short mutex, `_gate`, which is released before a callback runs,
 * so callbacks may take the lock again. Other threads wait for both no holds and an empty queue,
 * so queued calls go ahead of them. Dropping the last hold wakes the waiters, as does
 * `StopPuttingOff`.
 */
#include "platform/script/vm_lock.h"

#include "platform/base/log.h"
#include "platform/base/threads.h"

namespace quorlen::script {

void VmLock::Lock() {
  std::unique_lock gate(_gate);
  if (!IsMine()) {
    if (!MainThread::IsCurrent()) _changed.wait(gate, [this] { return _holds == 0 && _putOff.empty(); });
    // Another thread gets here with no holds left, so only the main thread can raise.
    if (_holds > 0) throw InvalidOperationError("the script VM of this value is busy on another thread");
  }
  Take();
}

void VmLock::Unlock() {
  const std::lock_guard gate(_gate);
  if (--_holds == 0) _changed.notify_all();
}

void VmLock::RunOrPutOff(Action call) {
  std::unique_lock gate(_gate);
  if (IsMine() || (_holds == 0 && _putOff.empty())) {
    Take();
    gate.unlock();
    RunAndUnlock(call);
  } else if (!_stopped) {
    _putOff.push_back(std::move(call));
  }
}

void VmLock::RunPutOff() {
  std::unique_lock gate(_gate);
  if (_holds > 0 || _putOff.empty()) return;
  Take();
  const std::deque<Action> calls = std::exchange(_putOff, {});
  gate.unlock();
  RunAndUnlock([&] {
    for (const Action& call : calls) LogErrors(call);
  });
}

void VmLock::StopPuttingOff() {
  // Declared before the guard so that it is destroyed after it: the calls' destructors run with
  // the mutex released.
  std::deque<Action> dropped;
  const std::lock_guard gate(_gate);
  _stopped = true;
  dropped.swap(_putOff);
  _changed.notify_all();
}

void VmLock::LockToClose() {
  StopPuttingOff();
  std::unique_lock gate(_gate);
  _changed.wait(gate, [this] { return _holds == 0 || IsMine(); });
  Take();
}

void VmLock::Take() {
  _owner = std::this_thread::get_id();
  ++_holds;
}

void VmLock::RunAndUnlock(const Action& call) {
  struct Release {
    ~Release() { lock.Unlock(); }
    VmLock& lock;
  } release{*this};
  call();
}

}  // namespace quorlen::script
