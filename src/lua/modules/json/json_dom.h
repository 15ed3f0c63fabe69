#pragma once

// What the documents and the schemas of "rapidjson" share: JSON held outside Lua, and the userdata that own it.

#include <memory>
#include <new>
#include <string_view>

#include "lua/modules/json/json_values.h"

namespace quorlen::json {

// Values own their memory, so that replacing one frees the old.
using Dom = rapidjson::GenericDocument<rapidjson::UTF8<>, CheckedAllocator, CheckedAllocator>;
using DomValue = Dom::ValueType;
using Pointer = rapidjson::GenericPointer<DomValue>;

inline CheckedAllocator allocator;

// Parses into a new document, so that a failure leaves nothing behind. A leading byte-order mark is skipped. Text
// nested too deeply fails as the handler's refusal.
rapidjson::ParseResult ParseInto(Dom& dom, std::string_view text, int limit = kMaxParseDepth);
// The member of `object` named by exactly these bytes, zero bytes and all: the library's lookup by a bare reference
// stops at the first zero byte.
template <class Object>
auto FindName(Object& object, std::string_view name) {
  return object.FindMember(
      DomValue(DomValue::StringRefType(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
}

// The levels of arrays and objects in `value`.
int Depth(const DomValue& value);
// Lua to JSON, for documents and schemas. Gives the depth of tables.
int ToDom(lua_State* L, int index, DomValue& out, int depth = 0);
// JSON to Lua, as `decode` makes it.
void PushDom(lua_State* L, const DomValue& value);

// Userdata that own a `T` until they are collected or closed.
template <class T>
T* Boxed(lua_State* L, int index, const char* meta) {
  T* held = static_cast<std::shared_ptr<T>*>(luaL_checkudata(L, index, meta))->get();
  if (!held) luaL_error(L, "%s already closed", meta);
  return held;
}

template <class T>
void PushBoxed(lua_State* L, const char* meta, std::shared_ptr<T> held) {
  new (lua_newuserdatauv(L, sizeof(std::shared_ptr<T>), 0)) std::shared_ptr<T>(std::move(held));
  luaL_setmetatable(L, meta);
}

template <class T, const char* const& meta>
int CloseBoxed(lua_State* L) {
  static_cast<std::shared_ptr<T>*>(luaL_checkudata(L, 1, meta))->~shared_ptr<T>();
  new (lua_touserdata(L, 1)) std::shared_ptr<T>();
  return 0;
}

// The documents of scripts. Closing one early frees it at once.
Dom& DocumentAt(lua_State* L, int index);

// A metatable that is its own `__index`.
void NewClass(lua_State* L, const char* name, const luaL_Reg* methods);

// The JSON that the schema at `index` was compiled from, as it was readied for compiling.
const Dom& SchemaSourceAt(lua_State* L, int index);

// Adds `SchemaDocument` and `SchemaValidator` to the module table on top.
void AddSchemas(lua_State* L);

}  // namespace quorlen::json
