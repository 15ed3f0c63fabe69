#pragma once

#include <memory>
#include <vector>

#include "core/timer/time_wheel.h"
#include "platform/base/event.h"

namespace quorlen {

class Horologium;
class Timer;

using TimerExpireCallback = Action;

class ITimer {
 public:
  virtual ~ITimer() = default;

  // `duration` is in seconds. A timer that is queued already is queued once more: stop it first.
  virtual void Start(double duration, bool isLoop) = 0;
  // The same as `Stop`: nothing resumes a timer.
  virtual void Pause() = 0;
  virtual void Stop() = 0;

  // A handler's error is logged.
  Event<> OnExpire;
};

class ITimePoint {
 public:
  virtual ~ITimePoint() = default;
  // In milliseconds on its manager's clock.
  virtual int64_t EndPoint() const = 0;
};

class ITimerManager : public IDatetime {
 public:
  virtual void AddTimer(Timer& timer) = 0;
  virtual void RemoveTimer(Timer& timer) = 0;
};

// The type under which scripts receive a manager.
class IHorologium {
 public:
  virtual ~IHorologium() = default;
};

// A one-shot or repeating timer, made by a `Horologium`, which keeps it alive while it is queued. The end of the main
// VM stops it and drops its handlers.
class Timer final : public ITimer, public ITimePoint, public std::enable_shared_from_this<Timer> {
 public:
  explicit Timer(std::weak_ptr<Horologium> manager);

  void Start(double duration, bool isLoop) override;
  void Pause() override { Stop(); }
  void Stop() override;

  bool IsLoop() const { return _isLoop; }
  double Duration() const { return _duration; }
  int64_t EndPoint() const override { return _endPoint; }
  int64_t GetRemainingPoint() const;

 private:
  friend class Horologium;
  using Wheel = TimeWheel<std::shared_ptr<Timer>>;

  std::shared_ptr<Horologium> Manager() const;

  std::weak_ptr<Horologium> _manager;
  std::vector<Wheel::Handle> _entries;
  bool _isLoop = false;
  double _duration = 0;
  int64_t _endPoint = 0;
  Subscription _vmEnding;
};

// The timers of one clock, fired in steps of 10 ms. Main thread only. Make it with `std::make_shared`.
class Horologium final : public ITimerManager, public IHorologium, public std::enable_shared_from_this<Horologium> {
 public:
  static constexpr int kStep = 10, kSlots = 100;

  // `getTime` gives seconds. A script's clock stands still from the end of the main VM on.
  explicit Horologium(Callback<double()> getTime);

  int64_t Now() const override { return _now; }
  int64_t NowActualTime() const override;

  std::shared_ptr<Timer> CreateTimer() { return std::make_shared<Timer>(weak_from_this()); }
  std::shared_ptr<Timer> StartTimer(double duration, const TimerExpireCallback& callback, bool isLoop);
  void Pause(ITimer& timer) { timer.Pause(); }
  void Stop(ITimer& timer) { timer.Stop(); }
  // Both raise for another manager's timer.
  void AddTimer(Timer& timer) override;
  void RemoveTimer(Timer& timer) override;

  // Catches up with the clock, and fires what falls due on the way. Inside a handler it does nothing.
  void Tick();

 private:
  void RequireOwn(const Timer& timer) const;
  void Expire(Timer::Wheel::Handle entry);

  Callback<double()> _getTime;
  int64_t _now = 0;
  Timer::Wheel _wheel{*this, kSlots, kStep};
  bool _ticking = false;
  Subscription _vmEnding;
};

}  // namespace quorlen
