#pragma once

// What the parts of the binding runtime share. Nothing outside this folder includes it.

#include <lauxlib.h>
#include <lua.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/threads.h"
#include "platform/script/script_vm.h"
#include "platform/script/stack.h"
#include "platform/script/vm_lock.h"

namespace quorlen::script {

// One VM. It outlives the Lua state for as long as handles refer to it.
struct VmState : std::enable_shared_from_this<VmState> {
  explicit VmState(std::string name);
  VmState(const VmState&) = delete;
  ~VmState();

  static VmState& Of(lua_State* L) { return **static_cast<VmState**>(lua_getextraspace(L)); }

  // Bracket every use of the state by the host. `Leave` may destroy this object.
  void Enter() {
    if (threading == ScriptVm::Threading::Any) {
      lock.Lock();
    } else if (!MainThread::IsCurrent()) {
      ThrowWrongThread();
    }
    ++depth;
    if (closed) ThrowClosed();
  }
  void Leave() {
    if (--depth == 0 && closed) return CloseState();
    if (threading == ScriptVm::Threading::Any) lock.Unlock();
  }

  // Runs `work` on an empty stack. An error of either language leaves as an exception.
  void Protect(StackWork work);
  void ReleaseDropped(lua_State* from);

  // Whether the code running here is to be stopped. The main thread, which interrupts, always goes on.
  bool StopsHere() const { return interrupted && !MainThread::IsCurrent(); }

  [[noreturn]] void ThrowWrongThread();
  [[noreturn]] void ThrowClosed();
  void CloseState();

  const std::string name;
  lua_State* L = nullptr;
  ScriptVm::Threading threading;
  ScriptVm::Loader loader;
  VmLock lock;
  std::atomic<bool> interrupted = false;
  std::atomic<int> depth = 0;  // other threads read it to tell whether a call is running here
  std::atomic<bool> closed = false;
  std::shared_ptr<VmState> closing;  // itself, from `closed` until its running calls have returned
  std::atomic<int> typedCallbacks = 0;
  int runningCallbacks = 0;

  std::mutex droppedLock;
  std::vector<int> dropped;  // registry slots whose handles are gone
  std::atomic<bool> anyDropped = false;
  int anchors = 0;

  // Registry slots.
  int knownObjects = 0;  // identity -> userdata, weak
  int typeTables = 0;    // class -> table, and table -> class
};

struct Anchor {
  Anchor(lua_State* L, int index);
  ~Anchor();

  std::shared_ptr<VmState> vm;
  int slot;
  const void* identity;
};

// Each kind of userdata of ours starts with the address of its tag, which no script can forge.
template <class T>
T* UserdataAt(lua_State* L, int index) {
  void* data = lua_touserdata(L, index);
  const bool ours = data && lua_rawlen(L, index) >= sizeof(T) && *static_cast<const void**>(data) == &T::kTag;
  return ours ? static_cast<T*>(data) : nullptr;
}

// The userdata of a host object. A value's bytes follow it.
struct Box {
  static inline const char kTag = 0;

  // Null once the object is destroyed or the userdata finalized.
  void* Address();

  const void* tag = &kTag;
  Instance instance;
  const Object* engineObject = nullptr;  // what `instance.object` referred to when the rest was filled
};

inline Box* BoxAt(lua_State* L, int index) { return UserdataAt<Box>(L, index); }
// Whether the value is a view of a host container.
bool IsView(lua_State* L, int index);
std::string TextOf(const Instance& instance);
// Drops `owner` on the main thread.
void ReleaseOnMainThread(std::shared_ptr<void> owner);

// Pushes the function or the constant behind a member, or the member itself for a property.
void PushMember(lua_State* L, const ScriptMember& member);
// Runs a member's body with its thread checked and its errors named.
int RunMember(lua_State* L, const ScriptMember& member, ScriptMember::Body body);
// Calls the overload that suits the arguments on the stack. -1 when none does.
int TryOverloads(lua_State* L, const ScriptMember& member);
int CallOverloads(lua_State* L, const ScriptMember& member);
// Calls `visit` with each member of `type`, inherited ones first.
void ForEachMember(const ScriptClass& type, const Callback<void(const ScriptMember&)>& visit);

void RequireMainThread();
// Hides the metatable on top from scripts.
void SealMetatable(lua_State* L, const char* name);
// Pushes the compiled chunk, or raises its syntax error.
void LoadSource(lua_State* L, std::string_view source, const std::string& chunkName);
// The message handler of every protected call.
int AddTraceback(lua_State* L);
[[noreturn]] void ThrowErrorOnTop(lua_State* L);

void OpenStandardLibraries(lua_State* L);
// For a VM that other threads run: `xpcall` then gives an interruption no handler to get stuck in.
void GuardMessageHandlers(lua_State* L);
void OpenClientTable(lua_State* L);

}  // namespace quorlen::script
