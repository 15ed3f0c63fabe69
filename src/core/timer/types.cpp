#include "core/timer/timer_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<ITimePoint>("Timer.ITimePoint").Property<&ITimePoint::EndPoint>("EndPoint");
  types.Add<ITimer>("Timer.ITimer")
      .Property<&ITimer::OnExpire>("OnExpire")
      .Method<&ITimer::Start>("Start", Defaults(false))
      .Method<&ITimer::Pause>("Pause")
      .Method<&ITimer::Stop>("Stop");
  types.Add<Timer, ITimer, ITimePoint>("Timer.Timer")
      .Property<&Timer::IsLoop>("IsLoop")
      .Property<&Timer::Duration>("Duration")
      .Method<&Timer::GetRemainingPoint>("GetRemainingPoint");

  types.Add<IDatetime>("Timer.IDatetime")
      .Property<&IDatetime::Now>("Now")
      .Property<&IDatetime::NowActualTime>("NowActualTime");
  types.Add<ITimerManager, IDatetime>("Timer.ITimerManager")
      .Method<&ITimerManager::AddTimer>("AddTimer")
      .Method<&ITimerManager::RemoveTimer>("RemoveTimer");
  types.Add<IHorologium>("Timer.IHorologium");
  types.Add<Horologium, ITimerManager, IHorologium>("Timer.Horologium")
      .Constructor<Callback<double()>>()
      .Method<&Horologium::CreateTimer>("CreateTimer")
      .Method<&Horologium::StartTimer>("StartTimer", Defaults(false))
      .Method<&Horologium::Pause>("Pause")
      .Method<&Horologium::Stop>("Stop")
      .Method<&Horologium::Tick>("Tick");

  types.Add<TimerRuntime, Behaviour>("Timer.TimerRuntime")
      .Property<&TimerRuntime::ScaledHorologium>("ScaledHorologium")
      .Property<&TimerRuntime::UnscaledHorologium>("UnscaledHorologium");
  types.Add<TimerHelper>("Timer.TimerHelper")
      .Constant("MIN_STEP", TimerHelper::MIN_STEP)
      .Constant("QUEUE_COUNT", TimerHelper::QUEUE_COUNT)
      .Method<&TimerHelper::Init>("Init")
      .Method<&TimerHelper::GetScaledHorologium>("GetScaledHorologium")
      .Method<&TimerHelper::GetUnscaledHorologium>("GetUnscaledHorologium");
});

}  // namespace
}  // namespace quorlen
