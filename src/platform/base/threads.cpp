/*
 * Passes work between threads: posted actions collect in a mailbox until a drain runs them on its
 * caller, while pool jobs go to workers started on demand and kept until the pool stops. Both run
 * actions with no lock held, so an action may queue more; one posted during a drain waits for the
 * next.
 */
#include "platform/base/threads.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/log.h"

namespace quorlen {
namespace {

struct Mailbox {
  std::mutex lock;
  std::vector<Action> actions;
};

// Never destroyed: a foreign thread may post while the process exits.
Mailbox& mailbox = *new Mailbox;

std::vector<Action> TakePosted() {
  const std::lock_guard lock(mailbox.lock);
  return std::exchange(mailbox.actions, {});
}

class Pool {
 public:
  ~Pool() { Stop(); }

  void Run(Action work, bool longRunning) {
    const std::lock_guard lock(_lock);
    if (_stopped) return;
    _jobs.push_back({std::move(work), longRunning});
    _longJobs += longRunning;
    // Each queued or running long job raises the limit by one: 8 cores and 2 such jobs allow 10
    // threads.
    const size_t limit = std::max(4u, std::thread::hardware_concurrency()) + _longJobs;
    // A notified worker still counts as idle until it wakes, so the queue's length is compared
    // with the idle count.
    if (_jobs.size() > _idle && _threads.size() < limit) _threads.emplace_back([this] { Serve(); });
    _wake.notify_one();
  }

  void Stop() {
    std::deque<Job> dropped;
    {
      const std::lock_guard lock(_lock);
      _stopped = true;
      dropped.swap(_jobs);
    }
    _wake.notify_all();
    // Needs no lock, as `Run` adds no thread once `_stopped` is set. A job must not call this: it
    // would join itself.
    for (auto& thread : std::exchange(_threads, {})) thread.join();
  }

 private:
  struct Job {
    Action work;
    bool longRunning;
  };

  void Serve() {
    std::unique_lock lock(_lock);
    while (true) {
      ++_idle;
      _wake.wait(lock, [this] { return _stopped || !_jobs.empty(); });
      --_idle;
      if (_stopped) return;
      Job job = std::move(_jobs.front());
      _jobs.pop_front();
      lock.unlock();
      // Emptying `job.work` here destroys what it captured before the lock is taken again.
      LogErrors(std::exchange(job.work, nullptr));
      lock.lock();
      _longJobs -= job.longRunning;
    }
  }

  std::mutex _lock;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  std::vector<std::thread> _threads;
  size_t _idle = 0;
  size_t _longJobs = 0;
  bool _stopped = false;
};

Pool pool;

uintptr_t FindStackFloor() {
  // What a script can use between two checks, with the larger frames of a sanitized build.
  constexpr size_t kReserve = 2 << 20;
  pthread_attr_t attributes;
  // 1 rather than 0, which stands for not yet computed; no frame lies below it, so the check
  // passes.
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 1;
  void* lowest = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  // An 8 MiB stack keeps 2 MiB in reserve, a 1 MiB stack half of itself.
  return reinterpret_cast<uintptr_t>(lowest) + std::min(kReserve, size / 2);
}

}  // namespace

void MainThread::Post(Action action) {
  const std::lock_guard lock(mailbox.lock);
  mailbox.actions.push_back(std::move(action));
}

void MainThread::RunPosted() {
  for (Action& action : TakePosted()) LogErrors(std::exchange(action, nullptr));
}

void MainThread::DropPosted() { TakePosted(); }

void ThreadPool::Run(Action work, bool longRunning) { pool.Run(std::move(work), longRunning); }

void ThreadPool::Stop() { pool.Stop(); }

void RequireStackRoom() {
  static thread_local constinit uintptr_t floor = 0;
  if (floor == 0) floor = FindStackFloor();
  if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < floor) throw OverflowError("stack overflow");
}

}  // namespace quorlen
