/*
 * Carries values between Lua and the host in one variant. `Read` picks the alternative from the
 * Lua type, and `Push` visits the variant to do the reverse. The constructors turn empty handles
 * into nil, so `IsNil` covers them too. Copying a `Value` that holds a list shares the list, while
 * math values read from a script are detached from it.
 */
#include "platform/script/value.h"

#include <fmt/core.h>

#include <cstring>

#include "platform/base/text.h"
#include "platform/script/marshal.h"
#include "platform/script/runtime.h"

namespace quorlen {
namespace {

// Merges lambdas into one overload set for `std::visit`. `ScriptTable` and `ScriptFunction` have
// no lambda of their own below and land in the one for `ScriptHandle`.
template <class... Functions>
struct Cases : Functions... {
  using Functions::operator()...;
};
template <class... Functions>
Cases(Functions...) -> Cases<Functions...>;

// A value lives inside its userdata, so the host needs a copy of its own.
Instance CopyOut(const Instance& boxed) {
  // Size 0 means that the object is not stored inside the userdata, so copying the `Instance` is
  // enough.
  if (boxed.type->inlineSize == 0) return boxed;
  const auto copy = std::make_shared<Vector4>();
  // `inlineSize` must not exceed the size of a `Vector4`, which serves as the storage for
  // whichever inline type this is.
  std::memcpy(static_cast<void*>(copy.get()), boxed.address, boxed.type->inlineSize);
  return {boxed.type, copy.get(), nullptr, copy};
}

}  // namespace

Value::Value() = default;
Value::Value(Held held) : _value(std::move(held.value)) {}
Value::Value(std::string value) : _value(std::move(value)) {}
Value::Value(ScriptTable value) : _value(value ? Variant(std::move(value)) : Variant()) {}
Value::Value(ScriptFunction value) : _value(value ? Variant(std::move(value)) : Variant()) {}
Value::Value(ScriptHandle value) : _value(value ? Variant(std::move(value)) : Variant()) {}
Value::Value(Instance value) : _value(std::move(value)) {}
// Later copies of this `Value` point to the same vector, so a change through one shows in the
// others.
Value::Value(std::vector<Value> list) : _value(std::make_shared<std::vector<Value>>(std::move(list))) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// `Held` picks the private constructor. A plain `Value(value)` would go through `FromScalar` and
// back here without end.
Value Value::FromBool(bool value) { return Value(Held{value}); }
Value Value::FromInteger(int64_t value) { return Value(Held{value}); }
Value Value::FromNumber(double value) { return Value(Held{value}); }

std::optional<double> Value::IfNumber() const {
  // Integers beyond 2^53 may be rounded.
  if (const auto* integer = If<int64_t>()) return static_cast<double>(*integer);
  if (const auto* number = If<double>()) return *number;
  return std::nullopt;
}

std::string Value::ToString() const {
  return std::visit(
      Cases{[](std::monostate) { return std::string(); }, [](bool value) { return std::string(BoolText(value)); },
            [](int64_t value) { return std::to_string(value); }, [](double value) { return fmt::format("{}", value); },
            [](const std::string& value) { return value; }, [](const ScriptHandle& value) { return value.ToString(); },
            [](const Instance& value) { return script::TextOf(value); },
            [](const List& value) { return fmt::format("list of {}", value->size()); }},
      _value);
}

Value Value::Read(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return {};
    case LUA_TBOOLEAN:
      // The comparison makes this a `bool`; the `int` that Lua returns would be stored as an
      // integer.
      return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
      // Both branches are wrapped in `Value` because a bare integer and double would meet as a
      // double, and 3 would come out as 3.0.
      return lua_isinteger(L, index) ? Value(lua_tointeger(L, index)) : Value(lua_tonumber(L, index));
    case LUA_TSTRING:
      return script::ReadString(L, index);
    case LUA_TTABLE:
      return ScriptTable(L, index);
    case LUA_TFUNCTION:
      return ScriptFunction(L, index);
    default:
      const script::Box* box = script::BoxAt(L, index);
      // Userdata that is no host object, and coroutines, stay in Lua and are held by a handle.
      return box ? Value(CopyOut(box->instance)) : Value(ScriptHandle(L, index));
  }
}

void Value::Push(lua_State* L) const {
  std::visit(Cases{[L](std::monostate) { lua_pushnil(L); }, [L](bool value) { lua_pushboolean(L, value); },
                   [L](int64_t value) { lua_pushinteger(L, value); }, [L](double value) { lua_pushnumber(L, value); },
                   [L](const std::string& value) { script::PushString(L, value); },
                   [L](const ScriptHandle& value) { value.Push(L); },
                   [L](const Instance& value) { script::PushInstance(L, value); },
                   [L](const List& value) { script::Push(L, *value); }},
             _value);
}

}  // namespace quorlen
