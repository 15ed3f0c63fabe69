/*
 * Checks values that a script left on the Lua stack, converts them for the host and pushes host
 * values back. The scalar reads test the exact Lua type before they call a converting API
 * function, so the string "12" never passes for a number. They raise through `ThrowExpected` or
 * with a `StackError` of their own, which carries the stack index. `ReadBytes` instead reports
 * most problems as a result, and the table functions work relative to a table's index and the top
 * of the stack.
 */
#include "platform/script/stack.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>

#include "platform/base/text.h"
#include "platform/script/byte_buffer.h"
#include "platform/script/marshal.h"
#include "platform/script/runtime.h"

namespace quorlen::script {

Kind KindAt(lua_State* L, int index) { return static_cast<Kind>(lua_type(L, index)); }

int Top(lua_State* L) { return lua_gettop(L); }

void SetTop(lua_State* L, int top) { lua_settop(L, top); }

void ThrowExpected(lua_State* L, int index, std::string_view expected) {
  const Box* box = BoxAt(L, index);
  // A host object is named by its class, since Lua's own type name would only say "userdata".
  const std::string_view found = box ? std::string_view(box->instance.type->name) : luaL_typename(L, index);
  throw StackError(index, fmt::format("expected {}, got {}", expected, found));
}

bool IsInteger(lua_State* L, int index, int64_t lowest, int64_t highest) {
  int exact = 0;
  if (lua_type(L, index) != LUA_TNUMBER) return false;
  // `exact` stays 0 for a float with a fraction: 3.0 passes as 3, 3.5 does not.
  const int64_t value = lua_tointegerx(L, index, &exact);
  return exact && value >= lowest && value <= highest;
}

bool ReadBool(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TBOOLEAN) ThrowExpected(L, index, "a boolean");
  return lua_toboolean(L, index);
}

int64_t ReadInteger(lua_State* L, int index, int64_t lowest, int64_t highest) {
  int exact = 0;
  // A value of another type skips the conversion and leaves `exact` at 0, so a table and 2.5 end
  // in the same error. Only a true integer gets as far as the range check.
  const int64_t value = lua_type(L, index) == LUA_TNUMBER ? lua_tointegerx(L, index, &exact) : 0;
  if (!exact) [[unlikely]] {
    ThrowExpected(L, index, "an integer");
  }
  if (value < lowest || value > highest) [[unlikely]] {
    throw StackError(index, fmt::format("{} is not between {} and {}", value, lowest, highest));
  }
  return value;
}

int64_t ReadEnum(lua_State* L, int index, const ScriptClass* type) {
  const int64_t value = ReadInteger(L, index, INT_MIN, INT_MAX);
  // The result of `If` is dereferenced unchecked, so each member's constant must be held as an
  // `int64_t`, as `Value` does with enums.
  const auto matches = [&](const auto& member) { return *member->constant->template If<int64_t>() == value; };
  // Flags are exempt because a combination such as 1 | 2 = 3 need not be a member itself.
  if (type && !type->isFlags && std::ranges::none_of(type->members, matches)) {
    throw StackError(index, fmt::format("{} is not a value of {}", value, type->name));
  }
  return value;
}

double ReadNumber(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TNUMBER) ThrowExpected(L, index, "a number");
  return lua_tonumber(L, index);
}

std::string_view ReadString(lua_State* L, int index) {
  // `lua_tolstring` would turn a number into a string in its stack slot, which confuses `lua_next`
  // when that slot is a key.
  if (lua_type(L, index) != LUA_TSTRING) ThrowExpected(L, index, "a string");
  size_t size = 0;
  const char* text = lua_tolstring(L, index, &size);
  return {text, size};
}

BytesProblem ReadBytes(lua_State* L, int index, bool blocks, HandleTest isHandle, std::string& held,
                       std::string_view& bytes) {
  const int kind = lua_type(L, index);
  if (kind == LUA_TSTRING) {
    bytes = ReadString(L, index);
    return BytesProblem::None;
  }
  if (kind == LUA_TLIGHTUSERDATA) return BytesProblem::LightUserdata;
  if (kind != LUA_TUSERDATA) return BytesProblem::NotBytes;
  // The block of a host object or a view holds the binding's own addresses. Only a buffer's bytes are the script's.
  Box* box = BoxAt(L, index);
  auto* buffer = box && box->Address() ? static_cast<ByteBuffer*>(box->instance.As(classOf<ByteBuffer>)) : nullptr;
  // Asked before `blocks`, so that a module's handle is reported as `NotData` even where blocks
  // are not accepted.
  if (!buffer && isHandle && isHandle(L, index)) return BytesProblem::NotData;
  if (!buffer && !blocks) return BytesProblem::NotBytes;
  if (!buffer && (box || IsView(L, index))) return BytesProblem::NotData;
  const char* data = buffer ? buffer->Data() : static_cast<const char*>(lua_touserdata(L, index));
  const size_t room = buffer ? buffer->ToString().size() : lua_rawlen(L, index);
  const lua_Integer size = luaL_checkinteger(L, index + 1);
  if (size < 0) return BytesProblem::NegativeSize;
  // The cast is sound because negative sizes have already returned. With a room of 16, a size of
  // 16 passes and 17 does not.
  if (static_cast<uint64_t>(size) > room) return BytesProblem::PastTheEnd;
  bytes = held.assign(data, static_cast<size_t>(size));
  return BytesProblem::None;
}

void PushNil(lua_State* L) { lua_pushnil(L); }

void PushBool(lua_State* L, bool value) { lua_pushboolean(L, value); }

void PushInteger(lua_State* L, int64_t value) { lua_pushinteger(L, value); }

void PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }

void PushString(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }

void GetEntry(lua_State* L, int table) { lua_gettable(L, table); }

void GetField(lua_State* L, int table, const char* name) { lua_getfield(L, table, name); }

void GetElement(lua_State* L, int table, int64_t key) { lua_geti(L, table, key); }

int64_t TableLength(lua_State* L, int table) { return luaL_len(L, table); }

// Leaves exactly one value on top: each step pushes the field, then removes the table it came
// from. For "a.b" the top goes from the table to `a` to `b`. A nil on the way ends the walk and is
// the result.
void GetPath(lua_State* L, int table, std::string_view path) {
  lua_pushvalue(L, table);
  for (const std::string& key : Split(path, '.')) {
    if (lua_isnil(L, -1)) return;
    lua_getfield(L, -1, key.c_str());
    lua_remove(L, -2);
  }
}

void SetEntry(lua_State* L, int table) { lua_settable(L, table); }

bool NextEntry(lua_State* L, int table) {
  // Lua does not grow the stack by itself, and walks of nested tables hold a key and a value at
  // each level.
  luaL_checkstack(L, 8, nullptr);
  return lua_next(L, table);
}

void ThrowBadEntry(lua_State* L, int key, const StackError& error) {
  // The new error is not a `StackError`, so the index of the entry's value is dropped.
  throw InvalidCastError(fmt::format("\"{}\": {}", luaL_tolstring(L, key, nullptr), error.what()));
}

Varargs Marshal<Varargs>::Read(lua_State* L, int index) {
  Varargs rest;
  // Nil arguments are kept as nil values, so later ones hold their positions. An index past the
  // top gives an empty list.
  for (; index <= lua_gettop(L); ++index) rest.values.push_back(Value::Read(L, index));
  return rest;
}

void Marshal<Varargs>::Push(lua_State* L, const Varargs& rest) {
  // One slot for each value, and 8 spare for what a single push needs on the way.
  luaL_checkstack(L, static_cast<int>(rest.values.size()) + 8, "too many results");
  for (const Value& value : rest.values) value.Push(L);
}

}  // namespace quorlen::script
