/*
 * Turns a clock in seconds into timers on a wheel of 10 ms steps. `Timer::Start` computes an end
 * point and queues the timer with its manager; `Tick` moves `_now` from one busy step to the next,
 * and `Expire` handles each entry that falls due. A wheel entry owns its timer while the timer
 * keeps the entry's handle, so both sides must change together.
 */
#include "core/timer/horologium.h"

#include <algorithm>
#include <cmath>

#include "lua/host/lua_service.h"

namespace quorlen {
namespace {

// Truncates, but forgives what rounding has taken from a whole millisecond. Some 30,000 years stand for anything
// longer.
int64_t Milliseconds(double seconds) {
  // `clamp` lets NaN through, and casting it to an integer is undefined.
  if (std::isnan(seconds)) throw ArgumentError("the time is not a number");
  // 1.005 * 1000 comes out just under 1005; the added 0.001 keeps it from becoming 1004.
  return static_cast<int64_t>(std::clamp(seconds, 0.0, 1e12) * 1000 + 1e-3);
}

}  // namespace

Timer::Timer(std::weak_ptr<Horologium> manager)
    : _manager(std::move(manager)), _vmEnding(LuaService::OnUninitBefore.Subscribe([this] {
        // The wheel may hold the last reference, so `Stop` could otherwise destroy the timer
        // before its handlers are cleared.
        const std::shared_ptr<Timer> pinned = shared_from_this();
        Stop();
        OnExpire.Clear();
      })) {}

void Timer::Start(double duration, bool isLoop) {
  const std::shared_ptr<Horologium> manager = Manager();
  const int64_t end = Milliseconds(duration) + manager->NowActualTime();
  const int64_t toNextStep = Horologium::kStep - end % Horologium::kStep;
  _isLoop = isLoop;
  _duration = duration;
  // A slot comes due at its start: an end of 1237 fires at step 1230, while 1238 is moved up to
  // 1240 rather than fire 8 ms early.
  _endPoint = toNextStep <= 2 ? end + toNextStep : end;
  manager->AddTimer(*this);
}

void Timer::Stop() {
  if (const std::shared_ptr<Horologium> manager = _manager.lock()) manager->RemoveTimer(*this);
}

int64_t Timer::GetRemainingPoint() const { return _endPoint - Manager()->Now(); }

std::shared_ptr<Horologium> Timer::Manager() const {
  std::shared_ptr<Horologium> manager = _manager.lock();
  if (!manager) throw InvalidOperationError("the timer's manager is gone");
  return manager;
}

Horologium::Horologium(Callback<double()> getTime) : _getTime(std::move(getTime)) {
  if (_getTime.Script()) {
    _vmEnding = LuaService::OnUninitBefore.Subscribe([this] { _getTime = [now = _now] { return now / 1000.0; }; });
  }
  Tick();
}

int64_t Horologium::NowActualTime() const { return Milliseconds(_getTime()); }

std::shared_ptr<Timer> Horologium::StartTimer(double duration, const TimerExpireCallback& callback, bool isLoop) {
  std::shared_ptr<Timer> timer = CreateTimer();
  timer->OnExpire.Add(callback);
  timer->Start(duration, isLoop);
  return timer;
}

void Horologium::AddTimer(Timer& timer) {
  RequireOwn(timer);
  timer._entries.push_back(_wheel.AddTimer(timer.shared_from_this(), timer.EndPoint()));
}

void Horologium::RemoveTimer(Timer& timer) {
  RequireOwn(timer);
  const std::shared_ptr<Timer> pinned = timer.shared_from_this();
  for (const Timer::Wheel::Handle entry : timer._entries) _wheel.RemoverTimer(entry);
  timer._entries.clear();
}

void Horologium::RequireOwn(const Timer& timer) const {
  if (timer._manager.lock().get() != this) throw ArgumentError("the timer belongs to another manager");
}

void Horologium::Tick() {
  if (_ticking) return;
  // Read once: the real-time clock runs on, and slow handlers would never let the wheel catch up with it.
  const int64_t target = NowActualTime() / kStep * kStep;
  _ticking = true;
  while (_now < target) {
    _now = std::min(_wheel.NextBusyTime(), target);
    _wheel.Tick();
    while (_wheel.HasDue()) Expire(_wheel.FirstDue());
  }
  _ticking = false;
}

void Horologium::Expire(Timer::Wheel::Handle entry) {
  const std::shared_ptr<Timer> timer = entry->item;
  std::erase(timer->_entries, entry);
  _wheel.RemoverTimer(entry);
  // Restarted before the handlers run, so that a handler can stop the loop. The new end counts
  // from the clock: a 100 ms loop due at 1100 but reached at 1400 fires once and is next due at
  // 1500.
  if (timer->IsLoop()) LogErrors([&] { timer->Start(timer->Duration(), true); });
  timer->OnExpire.RaiseLogged();
}

}  // namespace quorlen
