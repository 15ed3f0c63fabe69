#include "platform/engine/engine.h"

#include <fmt/ranges.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <ranges>
#include <system_error>
#include <thread>

#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_source.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/reflect/type_info.h"
#include "platform/script/script_vm.h"

namespace quorlen {
namespace {

using WallClock = std::chrono::steady_clock;

// After a stall the game skips the rest rather than falling further behind.
constexpr int kMaxFixedSteps = 25;
// Shutting down waits no longer for what it must see end.
constexpr std::chrono::seconds kShutdownLimit{5};

bool focused = true;
std::atomic<bool> signalled = false;

void Raise(Phase phase) { Engine::On(phase).RaiseLogged(); }

void CatchSignals() {
  struct sigaction action {};
  action.sa_handler = [](int) { signalled = true; };
  // A second signal kills, in case a script never lets its frame end.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The scene goes first and what is kept after it, newest first, so that the managers outlive their users.
void DestroyAllObjects() {
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<Ref<SceneObject>> roots = SceneObject::Roots();
    std::ranges::stable_partition(roots, [](const auto& root) { return root->IsKept(); });
    for (const Ref<SceneObject>& root : std::views::reverse(roots)) {
      if (root) root->DestroyImmediate();
    }
  }
}

// Ends the process when shutting down outlasts `kShutdownLimit`, as it would for ever while a script's finalizer or a
// native call that a script made never returns. No thread can be made to leave either. The watching thread starts
// with the engine and lasts as long as the process: when a quit comes there may be no memory left to start one. A
// forked child has no thread but the one that forked, and starts its own when it shuts down.
class ShutdownWatch {
 public:
  // Never destroyed, as its thread may be waiting on it while the process exits.
  static ShutdownWatch& Get() {
    static ShutdownWatch& watch = *new ShutdownWatch;
    return watch;
  }

  // Once; where even this finds no room for a thread, shutting down goes unwatched.
  void Start() {
    const std::lock_guard lock(_lock);
    StartLocked();
  }

  // `status` is the one to end with, unless it reports success.
  void Arm(int status) {
    {
      const std::lock_guard lock(_lock);
      StartLocked();
      _status = status;
      _armed = true;
      ++_round;
    }
    _changed.notify_one();
  }

  void Disarm() {
    {
      const std::lock_guard lock(_lock);
      _armed = false;
    }
    _changed.notify_one();
  }

 private:
  ShutdownWatch() {
    pthread_atfork([] { Get()._lock.lock(); }, [] { Get()._lock.unlock(); },
                   [] {
                     ShutdownWatch& watch = Get();
                     // The thread that waited on it is gone.
                     new (&watch._changed) std::condition_variable;
                     watch._started = false;
                     watch._lock.unlock();
                   });
  }

  void StartLocked() {
    if (_started) return;
    try {
      std::thread([this] { Watch(); }).detach();
      _started = true;
    } catch (const std::system_error& error) {
      try {
        Log::Warning("shutting down will not be watched: {}", error.what());
      } catch (const std::exception&) {
        // Nor is there room to say so.
      }
    }
  }

  void Watch() {
    std::unique_lock lock(_lock);
    for (;;) {
      _changed.wait(lock, [this] { return _armed; });
      const int64_t round = _round;
      if (_changed.wait_for(lock, kShutdownLimit, [&] { return !_armed || _round != round; })) continue;
      try {
        const std::vector<std::string> running = ScriptVm::Running();
        const std::string holder =
            running.empty() ? "work that has not returned" : fmt::to_string(fmt::join(running, " and "));
        Log::Error("shutting down has waited {} s for {}; the process ends now", kShutdownLimit.count(), holder);
      } catch (const std::exception&) {
        // No memory to say why: the process ends all the same.
      }
      std::_Exit(_status == 0 ? EXIT_FAILURE : _status);
    }
  }

  std::mutex _lock;
  std::condition_variable _changed;
  bool _started = false, _armed = false;
  int _status = 0;
  int64_t _round = 0;
};

// Watches the shutdown while it lives.
class ShutdownDeadline {
 public:
  explicit ShutdownDeadline(int status) { ShutdownWatch::Get().Arm(status); }
  ShutdownDeadline(const ShutdownDeadline&) = delete;
  ~ShutdownDeadline() { ShutdownWatch::Get().Disarm(); }
};

}  // namespace

void Engine::Start(Settings settings) {
  MainThread::Claim();
  ShutdownWatch::Get().Start();
  // The write that would raise one of these fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  TypeInfo::DescribeAll();
  Time::_followsWallClock = !settings.stepped;
  Application::_appFolder = std::move(settings.appFolder);
  Application::_dataFolder = std::move(settings.dataFolder);
  Application::_arguments = std::move(settings.arguments);
  // Whatever needs the folder says so if this fails.
  std::error_code ignored;
  std::filesystem::create_directories(Application::DataFolder(), ignored);
  Preferences::Open(JoinPath(Application::DataFolder(), "preferences.json"));
}

void Engine::Frame(double seconds) {
  ++Time::_frameCount;
  Time::_unscaledNow += seconds;
  Time::_unscaledDelta = static_cast<float>(seconds);
  Time::_now += seconds * Time::_scale;
  Time::_delta = static_cast<float>(seconds * Time::_scale);

  Raise(Phase::Input);
  Input::BeginFrame();
  MainThread::RunPosted();
  Raise(Phase::Io);
  Behaviour::RunPass(Behaviour::kFirstFrame);
  RunFixedSteps();
  Raise(Phase::UiEvents);
  Behaviour::RunPass(Behaviour::kUpdate);
  RunningRoutine::StepAll(false);
  Raise(Phase::Tweens);
  Raise(Phase::Animation);
  Behaviour::RunPass(Behaviour::kLateUpdate);
  Raise(Phase::Layout);
  Raise(Phase::Draw);
  RunningRoutine::StepAll(true);
  Raise(Phase::Present);
  Object::DestroyPending();
  Object::FreeDead();
  Preferences::SaveChanges();
}

void Engine::RunFixedSteps() {
  const float frameDelta = std::exchange(Time::_delta, static_cast<float>(Time::kFixedStep));
  for (int steps = 0; Time::HasReached(Time::Now(), Time::_fixedNow + Time::kFixedStep); ++steps) {
    if (steps == kMaxFixedSteps) {
      Time::_fixedNow = Time::Now();
      break;
    }
    Time::_fixedNow += Time::kFixedStep;
    Behaviour::RunPass(Behaviour::kFixedUpdate);
  }
  Time::_delta = frameDelta;
}

void Engine::Run(std::optional<double> step, std::optional<int64_t> frames) {
  using Seconds = std::chrono::duration<double>;
  CatchSignals();
  WallClock::time_point last = WallClock::now(), due = last;
  while (!Application::IsQuitPending() && !signalled && !(frames && Time::FrameCount() >= *frames)) {
    if (step) {
      Frame(*step);
    } else if (!focused && !Application::runInBackground) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Raise(Phase::Input);
      last = WallClock::now();
    } else {
      std::this_thread::sleep_until(due);
      const WallClock::time_point now = WallClock::now();
      Frame(Seconds(now - std::exchange(last, now)).count());
      const Seconds period(Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : 0);
      due = std::max(due + std::chrono::duration_cast<WallClock::duration>(period), now);
    }
  }
}

bool Engine::IsInterrupted() { return signalled; }

int Engine::Stop() {
  const ShutdownDeadline deadline(Application::_status);
  Application::_quitPending = Application::_quitting = true;
  Application::OnQuitting().RaiseLogged();
  Raise(Phase::Stopping);
  DestroyAllObjects();
  ThreadPool::Stop();
  Raise(Phase::Shutdown);
  // Closing a script VM runs its finalizers, and they may make objects.
  DestroyAllObjects();
  RunningRoutine::StepAll(true);
  MainThread::DropPosted();
  AssetSource::UnloadEverything();
  Object::DestroyPending();
  Object::FreeDead();
  Raise(Phase::Release);
  Preferences::SaveChanges(true);
  return Application::_status;
}

Event<>& Engine::On(Phase phase) {
  static Event<> events[static_cast<size_t>(Phase::Release) + 1];
  return events[static_cast<size_t>(phase)];
}

void Engine::SetFocused(bool hasFocus) { focused = hasFocus; }

}  // namespace quorlen
