// Calls from scripts into the host: choosing an overload, checking the thread, and turning exceptions into Lua errors.

#include <fmt/core.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

// A metamethod or constructor goes by the name of its type alone, since its own name means nothing
// to a script author.
std::string NameOf(const ScriptMember& member) {
  return member.name.starts_with("__") ? member.owner->name : member.owner->name + '.' + member.name;
}

// Numbers the arguments as Lua's own libraries do: in a call with a colon the object is "self", and the arguments
// after it count from 1.
std::string ArgumentError(lua_State* L, int index, const ScriptMember* member, const std::string& text) {
  lua_Debug call;
  if (lua_getstack(L, 0, &call) && lua_getinfo(L, "n", &call) && std::string_view(call.namewhat) == "method") {
    if (index == 1) return fmt::format("calling '{}' on bad self: {}", member ? member->name : call.name, text);
    --index;
  }
  return fmt::format("bad argument #{}: {}", index, text);
}

// Leaves the Lua form of `error` on top of the stack.
[[gnu::cold]] void PushError(lua_State* L, const std::exception& error, const ScriptMember* member) {
  // Copied before the stack is cleared. A `ScriptError` keeps its own text and gains only its
  // trace, while any other error is given the member's name and the script position.
  std::string text = error.what();
  if (const auto* scriptError = dynamic_cast<const ScriptError*>(&error)) {
    if (!scriptError->Trace().empty()) text += '\n' + scriptError->Trace();
    lua_settop(L, 0);
    return PushString(L, text);
  }
  const auto* stackError = dynamic_cast<const StackError*>(&error);
  // A property is read or assigned without an argument list, so its stack index would mean nothing
  // to the script.
  if (stackError && !(member && member->get)) text = ArgumentError(L, stackError->index, member, text);
  if (member) text = fmt::format("{}: {}", NameOf(*member), text);
  lua_settop(L, 0);
  // Level 1 is the function that called into the host, so the message begins with the script's own
  // file and line.
  luaL_where(L, 1);
  PushString(L, text);
  lua_concat(L, 2);
}

// Lua's own errors are not `std::exception`s, so they pass.
template <class Work>
int Guard(lua_State* L, const ScriptMember* member, Work work) {
  try {
    // Inside the `try`, so that a refusal also reaches the script as a Lua error. Without a member
    // nothing is checked here, and the body must do so itself where it matters.
    if (!MainThread::IsCurrent() && member && !member->anyThread) RequireMainThread();
    return work();
  } catch (const std::exception& error) {
    PushError(L, error, member);
  }
  // Raised only after the handler has ended: by then the exception and the strings made from it
  // are destroyed, and just the message on the Lua stack is left.
  return lua_error(L);
}

const ScriptMember& CalledMember(lua_State* L) {
  return *static_cast<const ScriptMember*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// For a member with one overload and no defaults: the body reads and checks its own arguments, so
// nothing has to be chosen or filled in.
int CallOnly(lua_State* L) {
  const ScriptMember& member = CalledMember(L);
  return Guard(L, &member, [&] { return member.overloads.front().body(L); });
}

int DefaultCount(const ScriptMember::Overload& overload) {
  return overload.defaults ? static_cast<int>(overload.defaults->size()) : 0;
}

// With `exactly`, every parameter without a default must be given. Without, the missing ones count as nil.
bool Suits(lua_State* L, const ScriptMember::Overload& overload, bool exactly) {
  const int given = lua_gettop(L);
  const int count = static_cast<int>(overload.parameters.size()) - overload.variadic;
  // Defaults belong to the last parameters. With three parameters and one default, `required` is
  // 2: a call with one argument fails the exact pass, and suits the second pass only if the second
  // parameter accepts a missing value.
  const int required = count - DefaultCount(overload);
  if ((given > count && !overload.variadic) || (exactly && given < required)) return false;
  for (int index = 1; index <= count; ++index) {
    const bool defaulted = index > required && lua_isnoneornil(L, index);
    if (!defaulted && !overload.parameters[index - 1](L, index)) return false;
  }
  return true;
}

// Puts the default in place of each trailing argument that is missing or nil, so an explicit nil
// gets it too. With three parameters and one default, `first` is 3 and slot 3 takes `defaults[0]`.
int CallWithDefaults(lua_State* L, const ScriptMember::Overload& overload) {
  const int count = static_cast<int>(overload.parameters.size()) - overload.variadic;
  const int first = count - DefaultCount(overload) + 1;
  // Missing slots must become real nils, as `lua_isnil` is false for a slot above the top. A
  // longer stack is left alone, or variadic arguments would be cut off.
  if (first <= count && lua_gettop(L) < count) lua_settop(L, count);
  for (int index = first; index <= count; ++index) {
    if (!lua_isnil(L, index)) continue;
    (*overload.defaults)[index - first].Push(L);
    lua_replace(L, index);
  }
  return overload.body(L);
}

// All overloads are tried with their full arguments before any is tried with missing ones as nil.
// Within a pass the first that suits wins, so the order of `overloads` matters.
int CallSuitable(lua_State* L, const ScriptMember& member) {
  for (const bool exactly : {true, false}) {
    for (const auto& overload : member.overloads) {
      if (Suits(L, overload, exactly)) return CallWithDefaults(L, overload);
    }
  }
  // No body returns a negative count of results, so this can only mean that nothing suited.
  return -1;
}

[[noreturn]] void ThrowNoOverload(lua_State* L) {
  std::string kinds;
  for (int index = 1; index <= lua_gettop(L); ++index) {
    const Box* box = BoxAt(L, index);
    kinds += (index > 1 ? ", " : "") + (box ? box->instance.type->name : luaL_typename(L, index));
  }
  throw InvalidCastError(fmt::format("no overload takes ({})", kinds));
}

// The userdata behind a host function.
struct HostFunction {
  static inline const char kTag = 0;

  const void* tag = &kTag;
  std::shared_ptr<CallbackTarget> target;
  int (*call)(lua_State*, CallbackTarget&);
};

// The check comes before the target is touched, since host functions carry no member for `Guard`
// to check.
int CallHostFunction(lua_State* L) {
  const HostFunction& function = *UserdataAt<HostFunction>(L, lua_upvalueindex(1));
  RequireMainThread();
  // The copy keeps the target alive to the end of the call, even if the userdata is finalized
  // meanwhile.
  const std::shared_ptr<CallbackTarget> target = function.target;
  // Happens when a finalizer calls a function whose own finalizer has already run.
  if (!target) throw InvalidOperationError("the function has been finalized");
  return function.call(L, *target);
}

// Moving the target out leaves an empty pointer, which is what `CallHostFunction` tests for. The
// collector may run on another thread, so the target is not simply dropped here.
int FinalizeHostFunction(lua_State* L) {
  if (auto* function = UserdataAt<HostFunction>(L, 1)) ReleaseOnMainThread(std::move(function->target));
  return 0;
}

}  // namespace

void RequireMainThread() {
  if (!MainThread::IsCurrent()) throw InvalidOperationError("this can be used on the main thread only");
}

// The posted work is empty: the owner is released when the closure that holds it is destroyed. On
// the main thread it goes as this function returns.
void ReleaseOnMainThread(std::shared_ptr<void> owner) {
  if (owner && !MainThread::IsCurrent()) MainThread::Post([owner = std::move(owner)] {});
}

int RunGuarded(lua_State* L, ScriptMember::Body body) {
  return Guard(L, nullptr, [&] { return body(L); });
}

int RunMember(lua_State* L, const ScriptMember& member, ScriptMember::Body body) {
  return Guard(L, &member, [&] { return body(L); });
}

// Unlike `CallOverloads`, gives -1 when nothing suits, so the caller can try something else.
// Errors thrown by a chosen overload are still raised.
int TryOverloads(lua_State* L, const ScriptMember& member) {
  return Guard(L, &member, [&] { return CallSuitable(L, member); });
}

int CallOverloads(lua_State* L, const ScriptMember& member) {
  return Guard(L, &member, [&] {
    // A single function says best by itself what is wrong with its arguments.
    if (member.overloads.size() == 1) return CallWithDefaults(L, member.overloads.front());
    const int results = CallSuitable(L, member);
    if (results < 0) ThrowNoOverload(L);
    return results;
  });
}

// Pushes one of three things: the value of a constant, a bare light userdata for a property, or a
// closure for a function. The type tables tell properties apart by that light userdata. The
// member's address is kept, so the member must outlive the VM.
void PushMember(lua_State* L, const ScriptMember& member) {
  if (member.constant) return member.constant->Push(L);
  lua_pushlightuserdata(L, const_cast<ScriptMember*>(&member));
  if (member.overloads.empty()) return;
  const bool plain = member.overloads.size() == 1 && !member.overloads.front().defaults;
  const lua_CFunction choose = [](lua_State* state) { return CallOverloads(state, CalledMember(state)); };
  lua_pushcclosure(L, plain ? CallOnly : choose, 1);
}

void ForEachMember(const ScriptClass& type, const Callback<void(const ScriptMember&)>& visit) {
  // Last base first, so that where two have one name the first base's is visited later and wins.
  std::for_each(type.bases.rbegin(), type.bases.rend(), [&](const auto& base) { ForEachMember(**base.type, visit); });
  for (const auto& member : type.members) visit(*member);
}

// With `__metatable` set, `getmetatable` gives a script this name instead of the table, and
// `setmetatable` fails.
void SealMetatable(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_setfield(L, -2, "__name");
  lua_pushstring(L, name);
  lua_setfield(L, -2, "__metatable");
}

void PushHostFunction(lua_State* L, std::shared_ptr<CallbackTarget> target, int (*call)(lua_State*, CallbackTarget&)) {
  luaL_checkstack(L, 4, nullptr);
  // The object is built before it gets its metatable, so the finalizer cannot meet raw memory.
  new (lua_newuserdatauv(L, sizeof(HostFunction), 0)) HostFunction{.target = std::move(target), .call = call};
  // True only for the first host function of a VM. `__gc` has to be there before
  // `lua_setmetatable`, as Lua marks an object for finalization at that moment.
  if (luaL_newmetatable(L, "host function")) {
    lua_pushcfunction(L, FinalizeHostFunction);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, Guarded<CallHostFunction>, 1);
}

}  // namespace quorlen::script
