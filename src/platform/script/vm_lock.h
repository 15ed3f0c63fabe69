#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/callback.h"

namespace quorlen::script {

// The recursive lock of a VM that several threads use. The main thread never waits for it: its calls queue up, and no
// other thread gets the lock while one is queued.
class VmLock {
 public:
  // On the main thread it raises instead of waiting.
  void Lock();
  void Unlock();

  // Main thread only. Runs `call` under the lock, or queues it when it would have to wait or to overtake.
  void RunOrPutOff(Action call);
  // Main thread only. Does nothing while another thread has the lock. Errors are logged.
  void RunPutOff();
  // Forgets the queued calls and all later ones.
  void StopPuttingOff();
  // Waits on any thread.
  void LockToClose();

 private:
  bool IsMine() const { return _holds > 0 && _owner == std::this_thread::get_id(); }
  void Take();
  void RunAndUnlock(const Action& call);

  std::mutex _gate;
  std::condition_variable _changed;
  std::thread::id _owner;
  int _holds = 0;
  std::deque<Action> _putOff;
  bool _stopped = false;
};

}  // namespace quorlen::script
