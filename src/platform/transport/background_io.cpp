/*
 * Queues jobs for up to 64 pool threads and posts each outcome to the main thread. A thread serves
 * until nothing waits, then leaves. `_lock` guards the queue, the start times and the thread
 * count, but is not held while work runs.
 */
#include "platform/transport/background_io.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

#include "platform/base/threads.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr int kMaxThreads = 64;
constexpr auto kSteppedWait = std::chrono::milliseconds(250);

struct Job {
  Callback<void(std::stop_token)> work;
  Callback<void(const std::string&)> done;
  std::stop_source stop;
  WallClock::time_point began = WallClock::now();
};

class Queue {
 public:
  Queue() {
    Engine::On(Phase::Input).Add([this] { AwaitFreshJobs(); });
    Engine::On(Phase::Stopping).Add([this] { Stop(); });
  }

  void Add(Job job) {
    const std::lock_guard lock(_lock);
    if (_stopping.stop_requested()) return;
    _unfinished.insert(job.began);
    _waiting.push_back(std::move(job));
    // The 65th job stays queued until a serving thread is free.
    if (_threads == kMaxThreads) return;
    ++_threads;
    ThreadPool::Run([this] { Serve(); }, true);
  }

 private:
  void Serve() {
    std::unique_lock lock(_lock);
    while (!_waiting.empty()) {
      Job job = std::move(_waiting.front());
      _waiting.pop_front();
      lock.unlock();
      Perform(job);
      lock.lock();
      // Erased by iterator, as jobs may share a start time. By now `Perform` has posted the
      // outcome, so a frame woken here finds it queued.
      _unfinished.erase(_unfinished.find(job.began));
      _finished.notify_all();
    }
    --_threads;
  }

  void Perform(Job& job) const {
    const std::stop_callback withEngine(_stopping.get_token(), [&] { job.stop.request_stop(); });
    std::string error;
    try {
      // Taking `work` out releases what it holds before the outcome is posted.
      std::exchange(job.work, nullptr)(job.stop.get_token());
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    // Moved, so that what `done` holds is released on the main thread.
    MainThread::Post([done = std::move(job.done), error] { done(error); });
  }

  void AwaitFreshJobs() {
    if (!Time::IsStepped()) return;
    std::unique_lock lock(_lock);
    const auto limit = WallClock::now() + kSteppedWait;
    while (!_unfinished.empty()) {
      // If the newest job began 100 ms before this frame, the wait lasts at most 150 ms. `limit`
      // caps it when newer jobs keep arriving.
      const auto until = std::min(limit, *_unfinished.rbegin() + kSteppedWait);
      if (WallClock::now() >= until) return;
      _finished.wait_until(lock, until);
    }
  }

  void Stop() {
    _stopping.request_stop();
    // Declared before the lock, so the dropped jobs are destroyed after it is released. Their
    // `done` never runs.
    std::deque<Job> dropped;
    const std::lock_guard lock(_lock);
    dropped.swap(_waiting);
  }

  std::mutex _lock;
  std::condition_variable _finished;
  std::deque<Job> _waiting;
  std::multiset<WallClock::time_point> _unfinished;  // when each began
  std::stop_source _stopping;
  int _threads = 0;
};

// Never destroyed: the pool's threads may outlast the statics of this file.
Queue& queue = *new Queue;

}  // namespace

std::stop_source BackgroundIo::Run(Callback<void(std::stop_token)> work, Callback<void(const std::string&)> done) {
  std::stop_source stop;
  // `began` is left out and so takes the current time. The job and the caller share one stop
  // state.
  queue.Add({std::move(work), std::move(done), stop});
  return stop;
}

std::stop_source BackgroundIo::Run(Callback<void(std::stop_token)> work, std::shared_ptr<Operation> operation) {
  return Run(std::move(work),
             [operation](const std::string& error) { error.empty() ? operation->Finish() : operation->Fail(error); });
}

}  // namespace quorlen
