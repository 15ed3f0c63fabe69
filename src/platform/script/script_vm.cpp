/*
 * Creates, runs and closes script VMs. Host operations on the Lua state go through
 * `VmState::Protect`, which enters the VM, hands the work to `RunWork` inside a protected call,
 * restores the stack and turns errors of either language into C++ exceptions. The state is shared
 * between the `ScriptVm` and the handles to it, so destroying the `ScriptVm` only marks it closed,
 * and the Lua state goes once the last running call has left.
 */
#include "platform/script/script_vm.h"

#include <fmt/core.h>

#include <exception>
#include <mutex>
#include <ranges>

#include "platform/base/log.h"
#include "platform/script/runtime.h"
#include "platform/script/script.h"

namespace quorlen {
namespace script {
namespace {

// Matches what `luaL_traceback` writes after the message, so `AddTraceback` can recognise a trace
// and `ThrowErrorOnTop` can split it off.
constexpr std::string_view kTraceHeading = "\nstack traceback:";

struct ProtectedWork {
  StackWork work;
  std::exception_ptr error;
};

// Handed over here and not on the stack, so that a script that finds `RunWork` on its call stack can do nothing with
// it.
thread_local ProtectedWork* nextWork = nullptr;

// Every VM state that exists.
struct LiveStates {
  std::mutex lock;
  std::vector<const VmState*> states;
};
// Never destroyed: a state may outlive the statics.
LiveStates& live = *new LiveStates;

int RunWork(lua_State* L) {
  ProtectedWork* job = std::exchange(nextWork, nullptr);
  if (!job) return 0;
  lua_settop(L, 0);
  try {
    job->work(L);
  } catch (const std::exception&) {
    // Kept for `Protect` to rethrow, since a C++ exception must not travel through the frames of
    // `lua_pcall`.
    job->error = std::current_exception();
  }
  return 0;
}

// Follows the protocol of `require`: a text alone says why nothing was found, while a function
// comes with an extra value that is passed on to it, here the module name.
int SearchLoader(lua_State* L) {
  const std::string module(ReadString(L, 1));
  // A copy, so that the loader survives being replaced while it runs.
  const ScriptVm::Loader loader = VmState::Of(L).loader;
  const ScriptBytes bytes = loader ? loader(module) : nullptr;
  if (!bytes) {
    lua_pushfstring(L, "no script '%s' under the script roots", module.c_str());
    return 1;
  }
  LoadSource(L, *bytes, module);
  lua_pushvalue(L, 1);
  return 2;
}

// Hooks belong to a single Lua thread, so an interruption tightens the one on the running
// coroutine and the one on the main state.
void CheckInterrupt(lua_State* L, lua_Debug*) {
  if (!VmState::Of(L).StopsHere()) return;
  // At every instruction from now on, so that catching the error gets a script nowhere.
  for (lua_State* thread : {L, VmState::Of(L).L}) lua_sethook(thread, CheckInterrupt, LUA_MASKCOUNT, 1);
  luaL_error(L, "the script was interrupted");
}

// The hook is there from the start: no other thread could safely set it later, or find the running coroutine.
void MakeInterruptible(lua_State* L) {
  constexpr int kInstructionsPerCheck = 1000;
  // Coroutines inherit the hook of the thread that creates them, so setting it on the main state
  // covers later ones.
  lua_sethook(L, CheckInterrupt, LUA_MASKCOUNT, kInstructionsPerCheck);
  GuardMessageHandlers(L);
  // Otherwise a script could remove the hook. The standard libraries must be open by now, as this
  // indexes `debug`.
  LoadSource(L, "debug.sethook = nil", "interruption");
  lua_call(L, 0, 0);
}

}  // namespace

void LoadSource(lua_State* L, std::string_view source, const std::string& chunkName) {
  // Lua skips a UTF-8 byte order mark only when it loads files itself, so in a buffer it would be
  // a syntax error.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  // "t" accepts source text only and refuses precompiled chunks. The '@' makes Lua show the chunk
  // name as a file name in messages.
  if (luaL_loadbufferx(L, source.data(), source.size(), ('@' + chunkName).c_str(), "t") != LUA_OK) ThrowErrorOnTop(L);
}

int AddTraceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message && luaL_callmeta(L, 1, "__tostring")) message = lua_tostring(L, -1);
  if (!message) message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  // An error that passes through nested protected calls keeps its first trace, the one nearest to
  // the cause.
  if (std::string_view(message).find(kTraceHeading) == std::string_view::npos) {
    luaL_traceback(L, L, message, 1);
  } else {
    lua_pushstring(L, message);
  }
  return 1;
}

void ThrowErrorOnTop(lua_State* L) {
  // Copied before the pop, after which Lua may collect the string.
  const std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
  lua_pop(L, 1);
  // "a.lua:3: bad\nstack traceback:\n..." is split into the message "a.lua:3: bad" and a trace
  // that starts at "stack traceback:", without the line break.
  const size_t trace = text.find(kTraceHeading);
  throw ScriptError(text.substr(0, trace), trace == text.npos ? "" : text.substr(trace + 1));
}

VmState::VmState(std::string name) : name(std::move(name)) {
  const std::lock_guard guard(live.lock);
  live.states.push_back(this);
}

VmState::~VmState() {
  // `Running` reads the listed states under this lock, so a state cannot vanish while it is being
  // read.
  const std::lock_guard guard(live.lock);
  std::erase(live.states, this);
}

void VmState::Protect(StackWork work) {
  RequireStackRoom();
  // Comes before the guard, because a failing `Enter` has already undone its own count and must
  // not be followed by a second `Leave`.
  Enter();
  struct Restore {
    ~Restore() {
      // The stack has to be restored first: `Leave` may close the Lua state and destroy this
      // object.
      lua_settop(vm.L, top);
      vm.Leave();
    }
    VmState& vm;
    int top;
  } restore{*this, lua_gettop(L)};
  if (!lua_checkstack(L, 2)) throw OverflowError("stack overflow");
  ProtectedWork job{work};
  lua_pushcfunction(L, AddTraceback);
  lua_pushcfunction(L, RunWork);
  ProtectedWork* const outer = std::exchange(nextWork, &job);
  const int status = lua_pcall(L, 0, 0, -2);
  // Put back even if the call failed before `RunWork` took the job, or the pointer to this frame's
  // `job` would dangle.
  nextWork = outer;
  if (status != LUA_OK) ThrowErrorOnTop(L);
  if (job.error) std::rethrow_exception(job.error);
}

void VmState::ReleaseDropped(lua_State* from) {
  // With nothing dropped, this returns without taking the lock.
  if (!anyDropped.exchange(false)) return;
  const std::lock_guard guard(droppedLock);
  for (const int slot : dropped) luaL_unref(from, LUA_REGISTRYINDEX, slot);
  anchors -= static_cast<int>(dropped.size());
  dropped.clear();
}

void VmState::ThrowWrongThread() { throw InvalidOperationError("this script VM belongs to the main thread"); }

void VmState::ThrowClosed() {
  // Balances the count that `Enter` has just raised. The object may be gone afterwards, so the
  // throw uses none of its members.
  Leave();
  throw InvalidOperationError("the script VM of this value has been closed");
}

void VmState::CloseState() {
  // Set only for the first caller after closing, so the Lua state is closed once. `self` also
  // keeps this object alive until after the unlock at the end.
  const std::shared_ptr<VmState> self = std::move(closing);
  if (self) {
    // Finalizers run now, and what they try with this VM must not close it again.
    ++depth;
    lua_close(std::exchange(L, nullptr));
    loader = nullptr;
    --depth;
  }
  if (threading == ScriptVm::Threading::Any) lock.Unlock();
}

}  // namespace script

ScriptVm::ScriptVm(Threading threading, std::string name) : _state(std::make_shared<script::VmState>(std::move(name))) {
  lua_State* L = luaL_newstate();
  if (!L) throw Error("cannot create a script VM");
  _state->L = L;
  _state->threading = threading;
  *static_cast<script::VmState**>(lua_getextraspace(L)) = _state.get();
  // An error outside a protected call would otherwise end in Lua aborting the process.
  lua_atpanic(L, [](lua_State* state) -> int { script::ThrowErrorOnTop(state); });
  // `Protect` reads `L` and `threading`, and the libraries may look up the state through the extra
  // space, so all three are filled by now.
  _state->Protect([](lua_State* state) {
    script::OpenStandardLibraries(state);
    script::OpenClientTable(state);
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "searchers");
    lua_pushcfunction(state, script::Guarded<script::SearchLoader>);
    // Slot 2 is Lua's own searcher for script files. The one for preloaded modules stays ahead of
    // it at 1, so modules from `AddModule` win over scripts of the same name.
    lua_rawseti(state, -2, 2);
  });
  if (threading == Threading::Any) _state->Protect([](lua_State* state) { script::MakeInterruptible(state); });
}

ScriptVm::~ScriptVm() {
  if (_state->threading == Threading::Any) _state->lock.LockToClose();
  // Counted by hand, so that the `Leave` below closes the state at once when nothing runs here.
  // Otherwise the last running call does so when it leaves.
  ++_state->depth;
  _state->closing = _state;
  _state->closed = true;
  _state->Leave();
}

void ScriptVm::RequireNoCallbacks() {
  const auto state = _state;
  // A collected object may hold the last handle to something that holds a callback, so go on while anything is freed.
  for (int before = state->anchors + 1; state->typedCallbacks > state->runningCallbacks && state->anchors < before;) {
    // Another pass follows only if this one lowers the count. From 3 anchors, a pass that frees
    // one leaves 2 and is repeated; if the next still leaves 2, the loop ends.
    before = state->anchors;
    state->Protect([&](lua_State* L) {
      lua_gc(L, LUA_GCCOLLECT);
      state->ReleaseDropped(L);
    });
  }
  // Callbacks that are running right now do not count as held: with 3 in existence and 1 running,
  // the error reports 2.
  if (const int count = state->typedCallbacks - state->runningCallbacks; count > 0) {
    throw InvalidOperationError(fmt::format("cannot close the script VM: the host still holds {} callback(s)", count));
  }
}

void ScriptVm::RunPutOffCalls() {
  const auto state = _state;
  state->lock.RunPutOff();
}

void ScriptVm::Interrupt() {
  // Does not enter the VM, so it gets through while a script is running; the instruction hook
  // notices the flag.
  _state->interrupted = true;
  _state->lock.StopPuttingOff();
}

void ScriptVm::SetLoader(Loader loader) { _state->loader = std::move(loader); }

void ScriptVm::AddModule(const char* name, int (*open)(lua_State*)) {
  _state->Protect([&](lua_State* L) {
    // `require` looks in this table first and calls `open` only when a script asks for the module.
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
  });
}

ScriptTable ScriptVm::Globals() const {
  ScriptTable table;
  _state->Protect([&](lua_State* L) {
    lua_pushglobaltable(L);
    table = ScriptTable(L, 1);
  });
  return table;
}

ScriptTable ScriptVm::NewTable() const {
  ScriptTable table;
  _state->Protect([&](lua_State* L) {
    lua_newtable(L);
    table = ScriptTable(L, 1);
  });
  return table;
}

ScriptFunction ScriptVm::NewGetter(const Value& value) const {
  ScriptFunction getter;
  _state->Protect([&](lua_State* L) {
    value.Push(L);
    // The value lives in the closure's upvalue, so it stays reachable for as long as the function
    // does.
    const auto get = [](lua_State* state) { return lua_pushvalue(state, lua_upvalueindex(1)), 1; };
    lua_pushcclosure(L, get, 1);
    getter = ScriptFunction(L, 1);
  });
  return getter;
}

ScriptFunction ScriptVm::Compile(std::string_view source, const std::string& chunkName,
                                 const ScriptTable& environment) const {
  ScriptFunction chunk;
  _state->Protect([&](lua_State* L) {
    script::LoadSource(L, source, chunkName);
    if (environment) {
      environment.Push(L);
      // The first upvalue of a loaded chunk is `_ENV`, so its global names now resolve in
      // `environment`. Without one they keep using the VM's globals.
      lua_setupvalue(L, 1, 1);
    }
    chunk = ScriptFunction(L, 1);
  });
  return chunk;
}

std::vector<Value> ScriptVm::Run(std::string_view source, const std::string& chunkName,
                                 const ScriptTable& environment) const {
  return Compile(source, chunkName, environment).Call();
}

void ScriptVm::Tick() {
  _state->Protect([](lua_State* L) { script::VmState::Of(L).ReleaseDropped(L); });
}

void ScriptVm::CollectGarbage() {
  _state->Protect([](lua_State* L) { lua_gc(L, LUA_GCCOLLECT); });
}

// Includes dropped handles until `ReleaseDropped` has freed their slots.
int ScriptVm::HandleCount() const { return _state->anchors; }

std::vector<std::string> ScriptVm::Running() {
  std::vector<std::string> names;
  const std::lock_guard guard(script::live.lock);
  // Newest first. The name is constant and the depth atomic, so neither requires entering the VM.
  for (const script::VmState* state : std::views::reverse(script::live.states)) {
    if (state->depth > 0) names.push_back(state->name);
  }
  return names;
}

}  // namespace quorlen
