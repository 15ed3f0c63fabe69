/*
 * Moves typed values between C++ and script tables or functions. Each table operation pushes its
 * key or path, lets the entry helpers work on the table at 1, and converts what they find through
 * `Marshal`; a failed conversion is reported together with the key.
 */
#pragma once

// What host code includes to read script tables and to call script functions.

#include "platform/script/handles.h"
#include "platform/script/marshal.h"
#include "platform/script/value.h"

namespace quorlen {
namespace script {

// Reads the value on top, which was found under the key at 2.
template <class T>
void ReadEntry(lua_State* L, std::optional<T>& result) {
  try {
    result.emplace(Marshal<T>::Read(L, Top(L)));
  } catch (const StackError& error) {
    ThrowBadEntry(L, 2, error);
  }
}

}  // namespace script

template <class T, class Key>
T ScriptTable::Get(const Key& key) const {
  // Optional, so that `T` needs no default constructor.
  std::optional<T> result;
  With([&](lua_State* L) {
    // Pushed twice: one copy stays at 2, where `ReadEntry` expects the key for its error, and the
    // other serves the lookup.
    script::Push(L, key);
    script::Push(L, key);
    script::GetEntry(L, 1);
    script::ReadEntry(L, result);
  });
  return std::move(*result);
}

template <class T>
T ScriptTable::GetPath(std::string_view path) const {
  std::optional<T> result;
  With([&](lua_State* L) {
    script::PushString(L, path);
    script::GetPath(L, 1, path);
    script::ReadEntry(L, result);
  });
  return std::move(*result);
}

template <class Key, class T>
void ScriptTable::Set(const Key& key, const T& value) const {
  With([&](lua_State* L) {
    script::Push(L, key);
    script::Push(L, value);
    script::SetEntry(L, 1);
  });
}

template <class Key>
bool ScriptTable::Contains(const Key& key) const {
  // Read as a plain `Value`, so the entry's type does not matter, and a missing key counts the
  // same as nil.
  return !Get<Value>(key).IsNil();
}

template <class... Args>
std::vector<Value> ScriptFunction::Call(const Args&... args) const {
  script::CallFrame call(*this, sizeof...(Args), false);
  (script::Push(call.L, args), ...);
  call.Run(-1);
  return call.Results();
}

template <class Typed>
Typed ScriptFunction::As() const {
  return script::Marshal<Typed>::From(*this);
}

}  // namespace quorlen
