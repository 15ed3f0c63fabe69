/*
 * Registers the routine drivers, `CoroutineAsync` and `ThreadUtilitys` with the reflection layer,
 * under names that may differ from the C++ ones, such as "Tools.CoroutineDriver". Overloaded
 * functions share one registered name, and `Overload` picks each by its signature, since the bare
 * member pointer would be ambiguous. `CoroutineAsync::Wait` and the drain `OnGameUpdate` are not
 * among the entries.
 */
#include "core/thread/coroutine_async.h"
#include "core/thread/coroutine_helper.h"
#include "core/thread/thread_utilitys.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Driver = ICoroutineDriver;
  // The indexer and `GetCoroutineAtIndex` are the same function, so both raise for an index never
  // given out and can give null for a routine that has ended.
  types.Add<Driver>("ICoroutineDriver")
      .Indexer<&Driver::GetCoroutineAtIndex>()
      .Method<&Driver::Destroy>("Destroy")
      .Method<&Driver::GetCoroutineAtIndex>("GetCoroutineAtIndex")
      .Method<&Driver::Reset>("Reset")
      .Method<Overload<void(const std::string&, Routine)>(&Driver::Start)>("Start")
      .Method<Overload<void(const std::string&, RoutineHandle)>(&Driver::Start)>("Start")
      .Method<Overload<int(Routine)>(&Driver::Start)>("Start")
      .Method<Overload<void(const std::string&)>(&Driver::Stop)>("Stop")
      .Method<Overload<void(int)>(&Driver::Stop)>("Stop")
      .Method<Overload<void(const RoutineHandle&)>(&Driver::Stop)>("Stop");
  types.Add<CoroutineDriver, Driver>("Tools.CoroutineDriver")
      .Constructor<bool, std::string>()
      .Property<&CoroutineDriver::Runtime>("Runtime");
  types.Add<CoroutineRuntime, Behaviour>("Tools.CoroutineRuntime");

  // `StopAllCoroutine` resets the driver, so numbers begin again: after routines 0, 1 and 2 the
  // next start gives 0, and a number kept from before then means another routine.
  types.Add<CoroutineHelper>("CoroutineHelper")
      .Property<&CoroutineHelper::Global>("Global")
      .Doc("The global driver, which goes on across scenes; made on first use.")
      .Method<&CoroutineHelper::StartCoroutine>("StartCoroutine")
      .Doc("Starts a routine on the global driver, and gives its number for `StopCoroutine`.", {"routine"})
      .Method<&CoroutineHelper::StopCoroutine>("StopCoroutine")
      .Doc("Stops the routine of that number on the global driver.", {"index"})
      .Method<&CoroutineHelper::StopAllCoroutine>("StopAllCoroutine")
      .Doc("Stops every routine of the global driver.")
      .Method<Overload<std::shared_ptr<Driver>(bool, std::string)>(&CoroutineHelper::Create)>("Create")
      .Doc("A driver of its own, on an object of that name, kept across scenes where `keep` is true.", {"keep", "name"})
      .Method<Overload<std::shared_ptr<Driver>(std::string, bool)>(&CoroutineHelper::Create)>("Create")
      .Doc("The same, its arguments the other way round.", {"name", "keep"});

  // No constructor is registered; `CreateAsync` below makes the object.
  types.Add<CoroutineAsync>("Framework.Thread.CoroutineAsync")
      .Property<&CoroutineAsync::PoolId>("PoolId")
      .Property<&CoroutineAsync::IsActive>("IsActive")
      .Method<Overload<void(Routine)>(&CoroutineAsync::Run)>("Run")
      .Method<Overload<void(RoutineHandle)>(&CoroutineAsync::Run)>("Run");

  using Options = TaskCreationOptions;
  // `AsyncAction` tests the `LongRunning` bit alone: 1 & 2 is 0, so `PreferFairness` acts as
  // `None` there.
  types.AddEnum<Options>(
      "TaskCreationOptions",
      {{"None", Options::None}, {"PreferFairness", Options::PreferFairness}, {"LongRunning", Options::LongRunning}},
      true);
  // `ToMainThread` drops the fraction of a delay: 2.7 waits 2 seconds, and 0.9 joins the queue at
  // once.
  types.Add<ThreadUtilitys>("Framework.Thread.ThreadUtilitys")
      .Method<&ThreadUtilitys::AsyncAction>("AsyncAction", Defaults(Options::None))
      .Method<&ThreadUtilitys::AsyncActionLight>("AsyncActionLight")
      .Method<&ThreadUtilitys::CreateAsync>("CreateAsync")
      .AnyThread()
      .Method<Overload<void(Action)>(&ThreadUtilitys::ToMainThread)>("ToMainThread")
      .Method<Overload<void(float, Action)>(&ThreadUtilitys::ToMainThread)>("ToMainThread");
});

}  // namespace
}  // namespace quorlen
