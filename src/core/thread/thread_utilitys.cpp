#include "core/thread/thread_utilitys.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "core/thread/coroutine_async.h"
#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/engine/clock.h"
#include "platform/script/script.h"

namespace quorlen {
namespace {

std::mutex queueLock;
std::vector<Action> actions;
std::atomic<bool> anyQueued = false;
// By the real time at which they join the queue. Main thread only.
std::multimap<double, Action> delayed;

// What waits here holds a script's function only by its handle, so that it does not keep the VM from ending; once the
// VM has ended, the call does nothing. The typed callback is made for the call alone.
template <class Result, class... Args>
Callback<Result(Args...)> Unclaimed(Callback<Result(Args...)> callback) {
  const ScriptFunction* script = callback.Script();
  if (!script) return callback;
  return [function = *script](Args... args) -> Result {
    if (!function.IsAlive()) return Result();
    return function.As<Callback<Result(Args...)>>()(std::forward<Args>(args)...);
  };
}

}  // namespace

void ThreadUtilitys::ToMainThread(Action action) {
  action = Unclaimed(std::move(action));
  const std::lock_guard lock(queueLock);
  actions.push_back(std::move(action));
  anyQueued = true;
}

void ThreadUtilitys::ToMainThread(float delay, Action action) {
  if (!(delay >= 1)) return ToMainThread(std::move(action));
  const Action schedule = [seconds = std::trunc(delay), action = Unclaimed(std::move(action))] {
    delayed.emplace(Time::RealSinceStartup() + seconds, action);
  };
  MainThread::IsCurrent() ? schedule() : MainThread::Post(schedule);
}

void ThreadUtilitys::OnGameUpdate() {
  while (!delayed.empty() && Time::HasReached(Time::RealSinceStartup(), delayed.begin()->first)) {
    ToMainThread(std::move(delayed.extract(delayed.begin()).mapped()));
  }
  if (!anyQueued) return;
  std::vector<Action> taken;
  {
    const std::lock_guard lock(queueLock);
    taken.swap(actions);
    anyQueued = false;
  }
  for (Action& action : taken) {
    if (action) LogErrors(std::exchange(action, nullptr));
  }
}

void ThreadUtilitys::AsyncAction(Work func, Completion callback, TaskCreationOptions taskCreationOptions) {
  if (!func) throw MissingArgumentError("the function is missing");
  const bool scripted = func.Script() != nullptr;
  func = Unclaimed(std::move(func));
  const auto complete = [callback = Unclaimed(std::move(callback))](const Value& result) {
    if (callback) callback(result);
  };
  if (scripted) return MainThread::Post([func, complete] { complete(func()); });
  const auto work = [func, complete] {
    try {
      MainThread::Post([complete, result = func()] { complete(result); });
    } catch (const std::exception&) {
      MainThread::Post([error = std::current_exception()] { std::rethrow_exception(error); });
    }
  };
  ThreadPool::Run(work, static_cast<int>(taskCreationOptions) & static_cast<int>(TaskCreationOptions::LongRunning));
}

void ThreadUtilitys::AsyncActionLight(Work func, Completion callback) {
  AsyncAction(std::move(func), std::move(callback), TaskCreationOptions::None);
}

Routine ThreadUtilitys::AsIEnumerator(std::shared_future<void> task) {
  while (task.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_await NextFrame();
  try {
    task.get();
  } catch (const std::future_error& error) {
    // A task that was given up is cancelled, not failed.
    if (error.code() != std::future_errc::broken_promise) throw;
  }
}

std::shared_ptr<CoroutineAsync> ThreadUtilitys::CreateAsync() { return std::make_shared<CoroutineAsync>(); }

}  // namespace quorlen
