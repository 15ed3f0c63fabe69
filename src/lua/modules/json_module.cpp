/*
 * Converts between Lua values and Json trees for scripts. Decoding parses text, then pushes the
 * tree by recursion; encoding takes the value on top of the stack into a tree, through two
 * functions that call each other, and dumps that as text. Both directions count on exact stack
 * heights. Opening the module registers the metatable that decoding puts on arrays and encoding
 * looks for on empty tables.
 */
#include "lua/modules/json_module.h"

#include <fmt/core.h>
#include <lauxlib.h>
#include <lua.h>

#include <algorithm>

#include "platform/base/json.h"
#include "platform/script/stack.h"

namespace quorlen {
namespace {

// The metatable of decoded arrays, so that an empty one is encoded as an array again.
constexpr const char* kArrayMark = "json array";

void PushJson(lua_State* L, const Json& json) {
  // A level keeps its table, and for objects a name, on the stack while it recurses, so each call
  // reserves its own slots.
  luaL_checkstack(L, 4, nullptr);
  switch (json.GetKind()) {
    case Json::Kind::Null:
      return lua_pushlightuserdata(L, nullptr);
    case Json::Kind::Bool:
      return lua_pushboolean(L, json.AsBool());
    case Json::Kind::Integer:
      return lua_pushinteger(L, json.AsInteger());
    case Json::Kind::Real:
      return lua_pushnumber(L, json.AsReal());
    case Json::Kind::Text:
      return script::PushString(L, json.AsText());
    case Json::Kind::Array:
      lua_createtable(L, static_cast<int>(json.AsArray().size()), 0);
      for (lua_Integer index = 0; const Json& item : json.AsArray()) {
        PushJson(L, item);
        lua_rawseti(L, -2, ++index);
      }
      return luaL_setmetatable(L, kArrayMark);
    case Json::Kind::Object:
      lua_createtable(L, 0, static_cast<int>(json.AsMembers().size()));
      for (const auto& [name, value] : json.AsMembers()) {
        script::PushString(L, name);
        PushJson(L, value);
        lua_rawset(L, -3);
      }
  }
}

// A table whose keys are exactly 1 to n.
bool IsArray(lua_State* L, int table) {
  const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, table));
  lua_Integer count = 0;
  for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1), ++count) {
    const lua_Integer key = lua_isinteger(L, -2) ? lua_tointeger(L, -2) : 0;
    // Leaving the walk early drops both the key and the value of lua_next.
    if (key < 1 || key > length) return lua_pop(L, 2), false;
  }
  // Keys are distinct and within 1 to length here, so an equal count proves there are no holes:
  // keys 1 and 3 under length 3 count 2, an object. An empty table without a metatable is an
  // object too.
  if (count > 0 || !lua_getmetatable(L, table)) return count > 0 && count == length;
  luaL_getmetatable(L, kArrayMark);
  const bool marked = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return marked;
}

Json PopJson(lua_State* L, int depth);

Json TableToJson(lua_State* L, int table, int depth) {
  // A table that contains itself has no end, so this limit is what stops the recursion.
  if (depth >= Json::kMaxDepth) throw FormatError("the table is nested too deeply, or contains itself");
  luaL_checkstack(L, 4, nullptr);
  if (IsArray(L, table)) {
    Json::Array items;
    // The nil that ends the loop stays on the stack; PopJson cuts it off with the table.
    while (lua_rawgeti(L, table, static_cast<lua_Integer>(items.size()) + 1) != LUA_TNIL)
      items.push_back(PopJson(L, depth + 1));
    return items;
  }
  Json::Members members;
  for (lua_pushnil(L); lua_next(L, table);) {
    Json value = PopJson(L, depth + 1);
    if (!lua_isstring(L, -1)) throw FormatError(fmt::format("a {} cannot be a key in JSON", luaL_typename(L, -1)));
    // Number keys are formatted from their value, since lua_tolstring would turn the key into a
    // string in place and confuse lua_next.
    std::string name = lua_isinteger(L, -1)             ? std::to_string(lua_tointeger(L, -1))
                       : lua_type(L, -1) == LUA_TNUMBER ? fmt::format("{}", lua_tonumber(L, -1))
                                                        : std::string(script::ReadString(L, lua_gettop(L)));
    members.emplace_back(std::move(name), std::move(value));
  }
  // lua_next has no set order; sorting by name gives one.
  std::ranges::sort(members, {}, &Json::Members::value_type::first);
  return members;
}

Json PopJson(lua_State* L, int depth) {
  const int top = lua_gettop(L);
  Json json;
  if (lua_isboolean(L, top)) {
    json = lua_toboolean(L, top) != 0;
  } else if (lua_type(L, top) == LUA_TNUMBER) {
    json = lua_isinteger(L, top) ? Json(lua_tointeger(L, top)) : Json(lua_tonumber(L, top));
  } else if (lua_isstring(L, top)) {
    json = std::string(script::ReadString(L, top));
  } else if (lua_istable(L, top)) {
    json = TableToJson(L, top, depth);
  } else if (!lua_isnil(L, top) && !lua_islightuserdata(L, top)) {
    throw FormatError(fmt::format("a {} cannot be written as JSON", luaL_typename(L, top)));
  }
  // Drops the value and anything left above it.
  lua_settop(L, top - 1);
  return json;
}

int Encode(lua_State* L) {
  luaL_checkany(L, 1);
  const bool pretty = lua_istable(L, 2) && (lua_getfield(L, 2, "pretty"), lua_toboolean(L, -1));
  // PopJson reads the top, so the options must go first.
  lua_settop(L, 1);
  script::PushString(L, PopJson(L, 0).Dump(pretty));
  return 1;
}

int Decode(lua_State* L) {
  PushJson(L, Json::Parse(script::ReadString(L, 1)));
  return 1;
}

}  // namespace

int OpenJsonModule(lua_State* L) {
  luaL_newmetatable(L, kArrayMark);
  const luaL_Reg functions[] = {{"encode", script::Guarded<Encode>}, {"decode", script::Guarded<Decode>}, {}};
  luaL_newlib(L, functions);
  lua_pushlightuserdata(L, nullptr);
  lua_setfield(L, -2, "null");
  return 1;
}

}  // namespace quorlen
