/*
 * Copies a script value out of its VM so that it can be rebuilt in another. The constructor walks
 * the reachable tables through a worklist, gives each a number and stores a reference to a table
 * as that number, so sharing and cycles need no recursion. `Push` creates all the tables before it
 * fills any, so a number resolves in whatever order the tables refer to each other.
 */
#include "platform/script/plain_data.h"

#include <unordered_map>

#include "platform/script/runtime.h"

namespace quorlen {

PlainData::PlainData(const Value& value) {
  std::vector<ScriptTable> found;
  std::unordered_map<const void*, size_t> positions;
  const auto take = [&](const Value& part) -> Item {
    if (const auto* table = part.If<ScriptTable>()) {
      // A table met again gets its first number back. For a table `t` that holds only itself, `t`
      // becomes 0 and its entry is stored as table 0, with nothing more to copy.
      const auto [entry, isNew] = positions.emplace(table->Identity(), found.size());
      if (isNew) found.push_back(*table);
      return TableNumber{entry->second};
    }
    const auto* handle = part.If<ScriptHandle>();
    const auto* instance = part.If<Instance>();
    // Has to come before the refusal of handles below, which would reject this one too.
    if (handle && !handle->Identity()) return Null();
    if (part.If<ScriptFunction>()) throw InvalidCastError("a function cannot be copied to another script VM");
    if (handle || part.If<Value::List>() || (instance && instance->type->inlineSize == 0)) {
      throw InvalidCastError("only plain data can be copied to another script VM");
    }
    return part;
  };
  _root = take(value);
  // `take` appends to `found` while this runs, so `_tables.size()` is the next table to copy, and
  // the loop ends once no new ones turn up.
  while (_tables.size() < found.size()) {
    const auto entries = found[_tables.size()].Entries();
    auto& copy = _tables.emplace_back();
    for (const auto& [key, entry] : entries) copy.emplace_back(take(key), take(entry));
  }
}

void PlainData::Push(lua_State* L) const {
  luaL_checkstack(L, 10, nullptr);
  lua_newtable(L);
  const int tables = lua_gettop(L);
  const auto push = [&](const Item& item) {
    if (const auto* table = std::get_if<TableNumber>(&item)) {
      lua_rawgeti(L, tables, static_cast<lua_Integer>(table->position));
    } else if (const auto* value = std::get_if<Value>(&item)) {
      value->Push(L);
    } else {
      lua_pushlightuserdata(L, nullptr);
    }
  };
  for (size_t position = 0; position < _tables.size(); ++position) {
    lua_newtable(L);
    lua_rawseti(L, tables, static_cast<lua_Integer>(position));
  }
  for (size_t position = 0; position < _tables.size(); ++position) {
    push(TableNumber{position});
    for (const auto& [key, entry] : _tables[position]) {
      push(key);
      push(entry);
      lua_rawset(L, -3);
    }
    lua_pop(L, 1);
  }
  // The root takes the place of the helper table, which leaves exactly one value on the caller's
  // stack.
  push(_root);
  lua_replace(L, tables);
}

}  // namespace quorlen
