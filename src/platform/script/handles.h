#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/stack.h"

namespace quorlen {

class Value;

namespace script {
struct Anchor;
struct VmState;

// One call of a script function: push the arguments onto `L`, `Run`, then read the results from `FirstResult` on.
class CallFrame {
 public:
  CallFrame(const ScriptHandle& function, int argumentCount, bool typed);
  CallFrame(const CallFrame&) = delete;
  ~CallFrame();

  // Raises the script's error. A `resultCount` of -1 keeps all results.
  void Run(int resultCount);
  int FirstResult() const { return _top + 2; }
  std::vector<Value> Results() const;

  lua_State* L;

 private:
  VmState& _vm;
  int _top;
  int _argumentCount;
  bool _typed;
};
}  // namespace script

// Keeps a script value alive, or none. Once its VM is gone using it throws; any thread may copy or drop it at any time.
class ScriptHandle {
 public:
  ScriptHandle() = default;
  ScriptHandle(std::nullptr_t) {}
  ScriptHandle(lua_State* L, int index);

  explicit operator bool() const { return _anchor != nullptr; }
  bool operator==(const ScriptHandle& other) const { return Identity() == other.Identity(); }
  // It holds a value, and that value's VM is open.
  bool IsAlive() const;
  const void* Identity() const;
  // What the script's `tostring` gives.
  std::string ToString() const;

  // Into another VM, a table goes as a copy (`PlainData`), and a function of a main-thread VM as a host function that
  // calls it. Anything else raises there.
  void Push(lua_State* L) const;
  script::VmState& Vm() const;
  // Runs `work` with the value at index 1. An error of either language leaves as an exception.
  void With(script::StackWork work) const;

 private:
  void PushIntoOtherVm(lua_State* L) const;

  friend class script::CallFrame;

  std::shared_ptr<const script::Anchor> _anchor;
};

// A Lua table. Reads and writes honour its metatable. Include "platform/script/script.h" to use the templates.
class ScriptTable : public ScriptHandle {
 public:
  using ScriptHandle::ScriptHandle;

  // Raises an invalid-cast error that names the key when the entry is no `T`.
  template <class T, class Key>
  T Get(const Key& key) const;
  // The value at a dotted path; nil where a table on the way is missing.
  template <class T>
  T GetPath(std::string_view path) const;
  template <class Key, class T>
  void Set(const Key& key, const T& value) const;
  template <class Key>
  bool Contains(const Key& key) const;

  // Its own entries, in no particular order.
  std::vector<std::pair<Value, Value>> Entries() const;
  void SetMetatable(const ScriptTable& metatable) const;
};

// A Lua function, called with whatever it is given. Unlike a typed callback it does not keep its VM from being closed.
class ScriptFunction : public ScriptHandle {
 public:
  using ScriptHandle::ScriptHandle;

  template <class... Args>
  std::vector<Value> Call(const Args&... args) const;
  // A typed callback, `Callback<...>`, of this function.
  template <class Typed>
  Typed As() const;
};

// A Lua coroutine that the host resumes.
class ScriptCoroutine : public ScriptHandle {
 public:
  using ScriptHandle::ScriptHandle;

  // The coroutine that `body` is, or a new one of that function.
  static ScriptCoroutine From(const ScriptHandle& body);
  // Runs it to its next yield and gives the first value of that. False when it has ended instead.
  bool Resume(Value& yielded) const;
  // Closes the to-be-closed variables of one that has yielded or failed, and will not run on. Raises what a closing
  // raises. One that is running, has not started or has ended is left alone.
  void Close() const;
};

}  // namespace quorlen
