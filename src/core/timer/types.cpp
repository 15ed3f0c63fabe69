/*
 * Registers the timer interfaces, `Timer`, `Horologium` and the helper with the reflection layer
 * under "Timer." names. Classes that have interfaces list them in `Add`, and their own entries
 * hold just what those lack. Timers come from a manager, either one constructed on a given clock
 * or one of the helper's two.
 */
#include "core/timer/timer_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<ITimePoint>("Timer.ITimePoint").Property<&ITimePoint::EndPoint>("EndPoint");
  types.Add<ITimer>("Timer.ITimer")
      .Property<&ITimer::OnExpire>("OnExpire")
      .Doc("Raised when the timer expires; a handler's error is logged.")
      .Method<&ITimer::Start>("Start", Defaults(false))
      .Doc("Queues the timer. A timer that is queued already is queued once more: stop it first.",
           {"seconds", "isLoop"})
      .Method<&ITimer::Pause>("Pause")
      .Doc("The same as `Stop`: nothing resumes a timer.")
      .Method<&ITimer::Stop>("Stop");
  // With no constructor here, a timer comes from `CreateTimer` or `StartTimer`, which tie it to
  // its manager. `GetRemainingPoint` is in milliseconds and can be negative once the end has
  // passed.
  types.Add<Timer, ITimer, ITimePoint>("Timer.Timer")
      .Property<&Timer::IsLoop>("IsLoop")
      .Property<&Timer::Duration>("Duration")
      .Method<&Timer::GetRemainingPoint>("GetRemainingPoint");

  // `Now` is the step reached so far, `NowActualTime` the clock itself: after a tick at 1237 ms,
  // `Now` is 1230.
  types.Add<IDatetime>("Timer.IDatetime")
      .Property<&IDatetime::Now>("Now")
      .Property<&IDatetime::NowActualTime>("NowActualTime");
  types.Add<ITimerManager, IDatetime>("Timer.ITimerManager")
      .Method<&ITimerManager::AddTimer>("AddTimer")
      .Method<&ITimerManager::RemoveTimer>("RemoveTimer");
  types.Add<IHorologium>("Timer.IHorologium");
  // The constructor ticks once, so a new manager starts at its clock's present time, not at 0.
  types.Add<Horologium, ITimerManager, IHorologium>("Timer.Horologium")
      .About("The timers of one clock, fired in steps of 10 ms.")
      .Constructor<Callback<double()>>()
      .Doc("A manager on the clock that the function gives, in seconds.", {"getTime"})
      .Method<&Horologium::CreateTimer>("CreateTimer")
      .Doc("A new timer of this manager, not yet started.")
      .Method<&Horologium::StartTimer>("StartTimer", Defaults(false))
      .Doc("A new timer, started: it calls `onExpire` after that many seconds, and again each time if `isLoop`.",
           {"seconds", "onExpire", "isLoop"})
      .Method<&Horologium::Pause>("Pause")
      .Method<&Horologium::Stop>("Stop")
      .Method<&Horologium::Tick>("Tick");

  types.Add<TimerRuntime, Behaviour>("Timer.TimerRuntime")
      .Property<&TimerRuntime::ScaledHorologium>("ScaledHorologium")
      .Property<&TimerRuntime::UnscaledHorologium>("UnscaledHorologium");
  // One turn of the dial is 100 slots of 10 ms, so a timer more than 1000 ms ahead waits in an
  // outer wheel first.
  types.Add<TimerHelper>("Timer.TimerHelper")
      .About("The application's two timer managers, which the object \"[TimerRuntime]\" advances every frame.")
      .Constant("MIN_STEP", TimerHelper::MIN_STEP)
      .Doc("A manager's step, in milliseconds.")
      .Constant("QUEUE_COUNT", TimerHelper::QUEUE_COUNT)
      .Method<&TimerHelper::Init>("Init")
      .Doc("Makes \"[TimerRuntime]\" unless it exists; asking for a manager does so too.")
      .Method<&TimerHelper::GetScaledHorologium>("GetScaledHorologium")
      .Doc("The manager on game time, which `Client.Time.timeScale` speeds and slows.")
      .Method<&TimerHelper::GetUnscaledHorologium>("GetUnscaledHorologium")
      .Doc("The manager on real time.");
});

}  // namespace
}  // namespace quorlen
