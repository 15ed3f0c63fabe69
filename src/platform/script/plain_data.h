#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "platform/script/marshal.h"

namespace quorlen {

// A copy of a script value that belongs to no VM and no thread: nil, a boolean, a number, a text, a vector or the like,
// JSON's null, or a table of those. Tables keep their sharing and their cycles, and lose their metatables.
class PlainData {
 public:
  // Raises an invalid-cast error for anything else.
  explicit PlainData(const Value& value);

  void Push(lua_State* L) const;

 private:
  struct TableNumber {
    size_t position;
  };
  struct Null {};
  using Item = std::variant<Value, TableNumber, Null>;

  Item _root;
  std::vector<std::vector<std::pair<Item, Item>>> _tables;
};

template <>
struct script::Marshal<PlainData> {
  static std::string Name(const ClassNamer&) { return "any"; }
  static void Push(lua_State* L, const PlainData& data) { data.Push(L); }
};

}  // namespace quorlen
