/*
 * Lets the host hold script tables, functions and coroutines beyond the call that brought them. An
 * `Anchor` keeps the value in a registry slot of its VM, and handles own the anchor by shared
 * pointer. Reads and changes go through `With`, which puts the value at index 1 of a protected
 * stack. Calls go through a `CallFrame`: construct it, push the arguments on its `L`, then `Run`,
 * then `Results`.
 */
#include "platform/script/handles.h"

#include "platform/script/plain_data.h"
#include "platform/script/runtime.h"
#include "platform/script/value.h"

namespace quorlen {
namespace script {

Anchor::Anchor(lua_State* L, int index) : vm(VmState::Of(L).shared_from_this()), identity(lua_topointer(L, index)) {
  luaL_checkstack(L, 2, nullptr);
  // Slots queued by earlier destructors are dealt with here, where the Lua state is at hand.
  vm->ReleaseDropped(L);
  lua_pushvalue(L, index);
  slot = luaL_ref(L, LUA_REGISTRYINDEX);
  ++vm->anchors;
}

// May run on any thread, so it leaves Lua alone and only queues the slot under the lock. A closed
// VM has no registry left to clear.
Anchor::~Anchor() {
  if (vm->closed) return;
  const std::lock_guard guard(vm->droppedLock);
  vm->dropped.push_back(slot);
  vm->anyDropped = true;
}

CallbackClaim::CallbackClaim(const ScriptHandle& function) : _vm(function.Vm()) { ++_vm.typedCallbacks; }

CallbackClaim::~CallbackClaim() { --_vm.typedCallbacks; }

bool CallbackClaim::MayFindVmBusy() const {
  return _vm.threading == ScriptVm::Threading::Any && MainThread::IsCurrent() && !_vm.closed;
}

void CallbackClaim::RunOrPutOff(Action call) const {
  // Keeps the VM, and the lock inside it, alive should the call drop the last handle to it.
  const auto vm = _vm.shared_from_this();
  vm->lock.RunOrPutOff(std::move(call));
}

CallFrame::CallFrame(const ScriptHandle& function, int argumentCount, bool typed)
    : _vm(function.Vm()), _argumentCount(argumentCount), _typed(typed) {
  _vm.Enter();
  L = _vm.L;
  try {
    if (_vm.depth > 1) RequireStackRoom();
    // The rest is working room for pushing arguments and reading results.
    if (!lua_checkstack(L, argumentCount + 10)) throw OverflowError("stack overflow");
  } catch (const Error&) {
    // A constructor that throws gets no destructor call, so the VM must be left by hand.
    _vm.Leave();
    throw;
  }
  _vm.runningCallbacks += typed;
  // The error handler goes to `_top` + 1 and the function to `_top` + 2. With `_top` at 3 and two
  // arguments these take 4, 5, 6 and 7, and the results then start at 5, in the function's place.
  _top = lua_gettop(L);
  lua_pushcfunction(L, AddTraceback);
  lua_rawgeti(L, LUA_REGISTRYINDEX, function._anchor->slot);
}

CallFrame::~CallFrame() {
  // The stack is restored while the VM is still entered, as other code may use it after `Leave`.
  lua_settop(L, _top);
  _vm.runningCallbacks -= _typed;
  _vm.Leave();
}

void CallFrame::Run(int resultCount) {
  if (lua_pcall(L, _argumentCount, resultCount, _top + 1) != LUA_OK) ThrowErrorOnTop(L);
}

std::vector<Value> CallFrame::Results() const {
  if (!lua_checkstack(L, 4)) throw OverflowError("too many results");
  std::vector<Value> results;
  for (int index = FirstResult(); index <= lua_gettop(L); ++index) results.push_back(Value::Read(L, index));
  return results;
}

}  // namespace script

ScriptHandle::ScriptHandle(lua_State* L, int index) : _anchor(std::make_shared<script::Anchor>(L, index)) {}

bool ScriptHandle::IsAlive() const { return _anchor && !_anchor->vm->closed; }

const void* ScriptHandle::Identity() const { return _anchor ? _anchor->identity : nullptr; }

script::VmState& ScriptHandle::Vm() const {
  if (!_anchor) throw MissingArgumentError("a script table or function is needed, but there is none");
  return *_anchor->vm;
}

// An empty handle becomes nil, but one whose VM has closed throws, since its value is gone. The
// slot number means something only in the handle's own VM.
void ScriptHandle::Push(lua_State* L) const {
  if (!_anchor) return lua_pushnil(L);
  if (_anchor->vm->closed) throw InvalidOperationError("the script VM of this value has been closed");
  if (_anchor->vm.get() != &script::VmState::Of(L)) return PushIntoOtherVm(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, _anchor->slot);
}

void ScriptHandle::PushIntoOtherVm(lua_State* L) const {
  Value value;
  With([&](lua_State* own) { value = Value::Read(own, 1); });
  if (!value.If<ScriptFunction>() || Vm().threading == ScriptVm::Threading::Any) return PlainData(value).Push(L);
  // The function stays in its VM, and the other VM gets a host callback that runs it there. The
  // captured handle keeps it anchored, and the results are read before the frame clears them.
  script::Push(L, Callback<Varargs(const Varargs&)>([function = *this](const Varargs& arguments) {
                 script::CallFrame call(function, static_cast<int>(arguments.values.size()), false);
                 for (const Value& argument : arguments.values) argument.Push(call.L);
                 call.Run(-1);
                 return Varargs{call.Results()};
               }));
}

void ScriptHandle::With(script::StackWork work) const {
  Vm().Protect([&](lua_State* L) {
    Push(L);
    work(L);
  });
}

std::string ScriptHandle::ToString() const {
  std::string text;
  With([&](lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    text = script::ReadString(L, 2);
  });
  return text;
}

std::vector<std::pair<Value, Value>> ScriptTable::Entries() const {
  std::vector<std::pair<Value, Value>> entries;
  With([&](lua_State* L) {
    // The key stays at 2 and the value at 3. Popping just the value leaves the key from which
    // `lua_next` goes on.
    for (lua_pushnil(L); lua_next(L, 1); lua_pop(L, 1)) entries.emplace_back(Value::Read(L, 2), Value::Read(L, 3));
  });
  return entries;
}

void ScriptTable::SetMetatable(const ScriptTable& metatable) const {
  With([&](lua_State* L) {
    // An empty handle pushes nil here, which removes the metatable.
    metatable.Push(L);
    lua_setmetatable(L, 1);
  });
}

ScriptCoroutine ScriptCoroutine::From(const ScriptHandle& body) {
  ScriptCoroutine coroutine;
  body.Vm().Protect([&](lua_State* L) {
    body.Push(L);
    if (!lua_isthread(L, 1)) {
      lua_State* thread = lua_newthread(L);
      // Puts the thread at 1 and the function on top, from where it moves to the thread's own
      // stack, ready for the first resume.
      lua_insert(L, 1);
      lua_xmove(L, thread, 1);
    }
    coroutine = ScriptCoroutine(L, 1);
  });
  return coroutine;
}

bool ScriptCoroutine::Resume(Value& yielded) const {
  bool suspended = false;
  With([&](lua_State* L) {
    lua_State* thread = lua_tothread(L, 1);
    lua_Debug frame;
    // A coroutine that has ended also has the status `LUA_OK`, but its stack is empty; a running
    // one has an active frame. Only a function waiting on the stack means a fresh start.
    const bool fresh = lua_status(thread) == LUA_OK && !lua_getstack(thread, 0, &frame) && lua_gettop(thread) > 0;
    if (!fresh && lua_status(thread) != LUA_YIELD) throw InvalidOperationError("the coroutine is running or has ended");
    int count = 0;
    const int status = lua_resume(thread, L, 0, &count);
    if (status != LUA_OK && status != LUA_YIELD) {
      // The failed thread still has its frames, so the traceback shows where the error arose.
      luaL_traceback(L, thread, lua_isstring(thread, -1) ? lua_tostring(thread, -1) : "(error in a coroutine)", 0);
      script::ThrowErrorOnTop(L);
    }
    suspended = status == LUA_YIELD;
    if (count > 0) {
      // Only the first value is kept: of three, two are popped and one is moved. This also empties
      // the stack of an ended coroutine, which would otherwise pass for a fresh one.
      lua_pop(thread, count - 1);
      lua_xmove(thread, L, 1);
    }
    yielded = Value::Read(L, 2);
  });
  return suspended;
}

void ScriptCoroutine::Close() const {
  With([&](lua_State* L) {
    lua_State* thread = lua_tothread(L, 1);
    const int status = lua_status(thread);
    // Not started or already ended, so no suspended frames wait to be closed.
    if (status == LUA_OK) return;
    // A failure has been reported already, and leaves its error as the result.
    if (lua_resetthread(thread) != LUA_OK && status == LUA_YIELD) {
      lua_xmove(thread, L, 1);
      script::ThrowErrorOnTop(L);
    }
  });
}

}  // namespace quorlen
