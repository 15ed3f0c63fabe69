#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/callback.h"
#include "platform/base/errors.h"
#include "platform/script/script_class.h"

namespace quorlen {
class ScriptHandle;
}

// The Lua stack as the binding templates use it, so that no header needs Lua's own. Indices are absolute. Every `Read`
// raises a `StackError` for a value of another kind.
namespace quorlen::script {

// The value at `index` is not what was asked for.
struct StackError : InvalidCastError {
  StackError(int at, const std::string& text) : InvalidCastError(text), index(at) {}
  int index;
};

// A function of the stack that is only borrowed for one call.
class StackWork {
 public:
  template <class Function>
  StackWork(const Function& function)
      : _function(&function), _run([](const void* f, lua_State* L) { (*static_cast<const Function*>(f))(L); }) {}
  void operator()(lua_State* L) const { _run(_function, L); }

 private:
  const void* _function;
  void (*_run)(const void*, lua_State*);
};

// The values are Lua's own.
enum class Kind { None = -1, Nil, Boolean, Pointer, Number, String, Table, Function, Userdata, Thread };

Kind KindAt(lua_State* L, int index);
inline bool IsNil(lua_State* L, int index) { return KindAt(L, index) <= Kind::Nil; }
int Top(lua_State* L);
void SetTop(lua_State* L, int top);
[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected);

// An integer, or a float that is one, between the limits.
bool IsInteger(lua_State* L, int index, int64_t lowest = INT64_MIN, int64_t highest = INT64_MAX);
bool ReadBool(lua_State* L, int index);
int64_t ReadInteger(lua_State* L, int index, int64_t lowest, int64_t highest);
// Where `type` is described, the value must be one of its members.
int64_t ReadEnum(lua_State* L, int index, const ScriptClass* type);
double ReadNumber(lua_State* L, int index);
// Valid while the value stays on the stack.
std::string_view ReadString(lua_State* L, int index);

// What is wrong with the bytes that a script passed, so that each module words its own error. `NotBytes` is a value of
// a kind that holds none; `NotData` one of the right kind that stands for something else; `LightUserdata` a bare
// address, which the client never hands a script for bytes.
enum class BytesProblem { None, NotBytes, NotData, LightUserdata, NegativeSize, PastTheEnd };
// Whether the userdata at `index` is a handle that a module gave out, and so holds none of the script's bytes.
using HandleTest = bool (*)(lua_State* L, int index);
// The bytes at `index`: a string, or else with their size at `index + 1`, a `ByteBuffer`, or when `blocks`, any other
// full userdata whose block holds them. A light userdata is never data, whatever it points at: no one can say how far
// its bytes reach, or whether they are still there. Other host objects and what `isHandle` names are no data either,
// and a full userdata other than a `ByteBuffer` is not bytes unless `blocks` or `isHandle` names it; none of these
// reads the size. The size stays within the buffer or the block. Raises only where the size is not an integer.
// A string is read in place, valid while it stays on the stack. Other bytes are copied into `held`: a finalizer or a
// metamethod that runs while they are read may move or free them.
BytesProblem ReadBytes(lua_State* L, int index, bool blocks, HandleTest isHandle, std::string& held,
                       std::string_view& bytes);

void PushNil(lua_State* L);
void PushBool(lua_State* L, bool value);
void PushInteger(lua_State* L, int64_t value);
void PushNumber(lua_State* L, double value);
void PushString(lua_State* L, std::string_view value);

// Tables. The table is at `table`; keys and values are taken from the top.
void GetEntry(lua_State* L, int table);
void GetField(lua_State* L, int table, const char* name);
void GetElement(lua_State* L, int table, int64_t key);
// What the script's `#` gives.
int64_t TableLength(lua_State* L, int table);
void GetPath(lua_State* L, int table, std::string_view path);
void SetEntry(lua_State* L, int table);
// With a key on top, replaces it by the next key and its value. Start with nil; false, and nothing left, at the end.
bool NextEntry(lua_State* L, int table);
// Rewords an error about an entry's value so that it names the key at `key`.
[[noreturn]] void ThrowBadEntry(lua_State* L, int key, const StackError& error);

// Host objects. `ReadInstance` turns a table that implements `type` into an instance, in place.
bool IsInstance(lua_State* L, int index, const ScriptClass* type);
void* ReadAddress(lua_State* L, int index, const ScriptClass* type);
// The owner of the plain object that `ReadAddress` has accepted.
std::shared_ptr<void> ReadOwner(lua_State* L, int index);
void PushInstance(lua_State* L, const Instance& instance);
// Pushes the value that scripts already have of this engine object, if they have one.
bool PushKnownObject(lua_State* L, const void* identity);

// Vectors, colours and the like. A table is read into `floats`, which holds the defaults, and that is returned.
bool IsMathValue(lua_State* L, int index, const ScriptClass* type, std::span<const char* const> names);
void* ReadMathValue(lua_State* L, int index, const ScriptClass* type, std::span<const char* const> names, void* floats);
void PushMathValue(lua_State* L, const ScriptClass* type, const void* value);

// Types as values. `TypeAt` gives null for anything else.
const ScriptClass* TypeAt(lua_State* L, int index);
void PushType(lua_State* L, const ScriptClass& type);

// How scripts reach into one kind of host container. A list, a map and an event each fill their own group.
struct ViewKind {
  size_t (*size)(void* container) = nullptr;

  void (*pushAt)(lua_State*, void* container, size_t position) = nullptr;
  void (*setAt)(lua_State*, void* container, size_t position) = nullptr;  // the value is at 3

  void (*pushByKey)(lua_State*, void* container) = nullptr;  // the key is at 2
  void (*setByKey)(lua_State*, void* container) = nullptr;   // the key is at 2, the value at 3
  void (*pushKeys)(lua_State*, void* container) = nullptr;

  void (*add)(lua_State*, void* container) = nullptr;  // the handler is at 2
  void (*remove)(lua_State*, void* container) = nullptr;
};

// A view that owns its container, and one of a container inside the object at `owner` (0: of a static).
void PushView(lua_State* L, const ViewKind& kind, std::shared_ptr<void> container);
void PushFieldView(lua_State* L, const ViewKind& kind, void* container, int owner);
// Null unless the value is a view of that kind.
void* ViewedContainer(lua_State* L, int index, const ViewKind& kind);

// A Lua sequence or a view of a list.
bool IsSequence(lua_State* L, int index);
size_t SequenceLength(lua_State* L, int index);
void PushElement(lua_State* L, int index, size_t position);

// A host function as a script function. `call` reads the arguments, calls the target and pushes the results.
void PushHostFunction(lua_State* L, std::shared_ptr<CallbackTarget> target, int (*call)(lua_State*, CallbackTarget&));

// Counts as a living typed callback of the function's VM.
class CallbackClaim {
 public:
  explicit CallbackClaim(const ScriptHandle& function);
  CallbackClaim(const CallbackClaim&) = delete;
  ~CallbackClaim();

  // True on the main thread when other threads use the VM too. `RunOrPutOff` then calls without waiting for them.
  bool MayFindVmBusy() const;
  void RunOrPutOff(Action call) const;

 private:
  struct VmState& _vm;
};

// Runs the body of a hand-written Lua C function, turning an exception into a Lua error.
int RunGuarded(lua_State* L, ScriptMember::Body body);
template <ScriptMember::Body body>
int Guarded(lua_State* L) {
  return RunGuarded(L, body);
}

}  // namespace quorlen::script
