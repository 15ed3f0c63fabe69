/*
 * Queues battle requests and runs them one after another in a single Lua VM on a pool thread.
 * InitLua turns the script values into a self-contained request and hands it to the shared worker,
 * whose Serve drains the queue. Completions and errors are posted to the main thread for logging.
 * Stopping the engine empties the queue and interrupts the VM, and shutdown destroys the worker.
 */
#include "scene/battle/thread_for_fight.h"

#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/base/threads.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "scene/battle/thread_list.h"

namespace quorlen {
namespace {

// Requests accepted, and runs whose completion has reached the main thread. They serve the log alone.
std::atomic<int64_t> count = 0;
// Needs no atomic, because it is changed and read just in calls posted to the main thread.
int64_t count2 = 0;

struct FightRequest {
  std::optional<std::string> svrData;
  PlainData parma;
  std::string parmaText;
};

// However many requests wait, it takes one thread of the pool, and none while it is idle.
class FightWorker {
 public:
  void Add(FightRequest request) {
    const std::lock_guard lock(_lock);
    _waiting.push_back(std::move(request));
    // _serving tells whether a thread is already draining the queue. Setting it under the lock
    // lets one Add of several start that thread, and the others merely leave their request.
    if (!std::exchange(_serving, true)) ThreadPool::Run([this] { Serve(); }, true);
  }

 private:
  std::optional<FightRequest> Next() {
    const std::lock_guard lock(_lock);
    // The check for an empty queue and the clearing of _serving share one hold of the lock.
    // Otherwise a request added between the two would find _serving still set, start no thread and
    // stay waiting.
    _serving = !_waiting.empty();
    if (!_serving) return std::nullopt;
    FightRequest request = std::move(_waiting.front());
    _waiting.pop_front();
    return request;
  }

  void Serve() {
    while (const std::optional<FightRequest> request = Next()) {
      Log::Info("当前1 ID = {}", gettid());
      Log::Info("线程中需要计算的战斗总数    {}", count.load());
      Log::Info("InitLua----------- 1111111 {}", request->parmaText);
      // Errors are caught for each request, so a failed battle does not end the loop. ScriptError
      // comes first to be logged as itself, and both handlers copy what they post, since the
      // caught exception is gone by the time the main thread runs it.
      try {
        _threadList.GoLua(request->svrData, request->parma);
        MainThread::Post([] { Log::Info("总战斗数：{}RunTask  完成次数   {}", count.load(), ++count2); });
      } catch (const ScriptError& error) {
        MainThread::Post([error] { Log::Exception(error); });
      } catch (const std::exception& error) {
        MainThread::Post([text = std::string(error.what())] { Log::Write(LogType::Exception, text); });
      }
    }
  }

  void Stop() {
    const std::lock_guard lock(_lock);
    _waiting.clear();
    _threadList.Vm().Interrupt();
  }

  ThreadList _threadList{ScriptVm::Threading::Any, "the battle worker's VM"};
  std::mutex _lock;
  std::deque<FightRequest> _waiting;
  bool _serving = false;
  // Last in the frame, so that the runs that these calls held up have until the next frame to themselves.
  Subscription _frame = Engine::On(Phase::Present).Subscribe([this] { _threadList.Vm().RunPutOffCalls(); });
  // The subscriptions are declared after the members that their callbacks use, so they are
  // destroyed before them.
  Subscription _stopping = Engine::On(Phase::Stopping).Subscribe([this] { Stop(); });
};

FightWorker& SharedWorker() {
  static std::unique_ptr<FightWorker> worker;
  static const Subscription shutdown = Engine::On(Phase::Shutdown).Subscribe([] { worker.reset(); });
  static bool building = false;
  if (worker) return *worker;
  // Catches a call that comes back here while the constructor below is still running, which would
  // otherwise build a second worker. `done` clears the flag even if the constructor throws, so a
  // later call can try again.
  if (std::exchange(building, true)) throw InvalidOperationError("the battle worker is still starting");
  struct Done {
    ~Done() { building = false; }
  } done;
  worker = std::make_unique<FightWorker>();
  return *worker;
}

}  // namespace

std::string ThreadForFight::LuaStartName = "thread.fightMain";
std::vector<std::string> ThreadForFight::LuaPath = {
    "Assets/LuaScriptsThreadFight/base",          "Assets/LuaScriptsThreadFight/game/protocol",
    "Assets/LuaScriptsThreadFight/base/observer", "Assets/LuaScriptsThreadFight/framework",
    "Assets/LuaScriptsThreadFight/game",          "Assets/LuaScriptsThreadFight/fight"};

void ThreadForFight::InitLua(const Value& svrDataTable, const Completion&, const Value& parma) {
  // The conversion happens here, in the calling thread, so the worker gets copies and not the
  // caller's script values.
  FightRequest request{ThreadList::TextOrNil(svrDataTable), PlainData(parma), parma.ToString()};
  // A request made while the application quits is dropped and not counted.
  if (Application::IsQuitting()) return;
  ++count;
  SharedWorker().Add(std::move(request));
}

void ThreadForFight::TestTable(const ScriptTable& table) {
  const std::string text = table.ToString();
  Log::Info("luatable  {}", text);
  Log::Info("luatable string  {}", text);
}

}  // namespace quorlen
