#include "core/thread/coroutine_async.h"
#include "core/thread/coroutine_helper.h"
#include "core/thread/thread_utilitys.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Driver = ICoroutineDriver;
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

  types.Add<CoroutineHelper>("CoroutineHelper")
      .Property<&CoroutineHelper::Global>("Global")
      .Method<&CoroutineHelper::StartCoroutine>("StartCoroutine")
      .Method<&CoroutineHelper::StopCoroutine>("StopCoroutine")
      .Method<&CoroutineHelper::StopAllCoroutine>("StopAllCoroutine")
      .Method<Overload<std::shared_ptr<Driver>(bool, std::string)>(&CoroutineHelper::Create)>("Create")
      .Method<Overload<std::shared_ptr<Driver>(std::string, bool)>(&CoroutineHelper::Create)>("Create");

  types.Add<CoroutineAsync>("Framework.Thread.CoroutineAsync")
      .Property<&CoroutineAsync::PoolId>("PoolId")
      .Property<&CoroutineAsync::IsActive>("IsActive")
      .Method<Overload<void(Routine)>(&CoroutineAsync::Run)>("Run")
      .Method<Overload<void(RoutineHandle)>(&CoroutineAsync::Run)>("Run");

  using Options = TaskCreationOptions;
  types.AddEnum<Options>(
      "TaskCreationOptions",
      {{"None", Options::None}, {"PreferFairness", Options::PreferFairness}, {"LongRunning", Options::LongRunning}},
      true);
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
