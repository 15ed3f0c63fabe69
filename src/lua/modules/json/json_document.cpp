// The `Document` of "rapidjson": JSON held outside Lua, reached by pointers.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "lua/modules/json/json_compact_writer.h"
#include "lua/modules/json/json_dom.h"
#include "platform/base/errors.h"
#include "platform/script/stack.h"

namespace quorlen::json {
namespace {

// How far past its end `set` may grow an array.
constexpr rapidjson::SizeType kMaxGrowth = 1 << 20;

// Forwards parse events to a document, and refuses text nested deeper than `limit`.
class Limited : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Limited> {
 public:
  Limited(Dom& dom, int limit) : _dom(dom), _limit(limit) {}
  bool Null() { return _dom.Null(); }
  bool Bool(bool value) { return _dom.Bool(value); }
  bool Int(int value) { return _dom.Int(value); }
  bool Uint(unsigned value) { return _dom.Uint(value); }
  bool Int64(int64_t value) { return _dom.Int64(value); }
  bool Uint64(uint64_t value) { return _dom.Uint64(value); }
  bool Double(double value) { return _dom.Double(value); }
  bool String(const char* text, rapidjson::SizeType size, bool copy) { return _dom.String(text, size, copy); }
  bool Key(const char* text, rapidjson::SizeType size, bool copy) { return _dom.Key(text, size, copy); }
  // Counted before it is forwarded: with a limit of 2, `[[1]]` passes and a third open bracket
  // returns false, which stops the parser.
  bool StartObject() { return ++_depth <= _limit && _dom.StartObject(); }
  bool StartArray() { return ++_depth <= _limit && _dom.StartArray(); }
  // Closing gives the level back, so siblings do not add up: `[[],[]]` is two deep.
  bool EndObject(rapidjson::SizeType count) { return --_depth, _dom.EndObject(count); }
  bool EndArray(rapidjson::SizeType count) { return --_depth, _dom.EndArray(count); }

 private:
  Dom& _dom;
  int _limit;
  int _depth = 0;
};

}  // namespace

rapidjson::ParseResult ParseInto(Dom& dom, std::string_view text, int limit) {
  // Parsed apart and swapped in on success, so text that fails leaves `dom` with its earlier
  // content. After a swap the old content goes away with `parsed`.
  auto parsed = std::make_unique<Dom>();
  rapidjson::ParseResult result;
  auto generate = [&](Dom& target) {
    Limited limited(target, limit);
    result = ParseAfterMark(text, limited);
    return !result.IsError();
  };
  // `Populate` takes over the built root only if `generate` returns true. `limited` stands between
  // the parser and the document to count the levels.
  parsed->Populate(generate);
  if (!result.IsError()) dom.Swap(*parsed);
  return result;
}

int Depth(const DomValue& value) {
  // A scalar has depth 0, `[]` has 1 and `{"a":[1]}` has 2.
  int deepest = 0;
  if (value.IsArray()) {
    for (const DomValue& item : value.GetArray()) deepest = std::max(deepest, Depth(item));
  } else if (value.IsObject()) {
    for (const auto& member : value.GetObject()) deepest = std::max(deepest, Depth(member.value));
  } else {
    return 0;
  }
  return deepest + 1;
}

// Builds `out` from the Lua value at `index` and returns its depth, measured as `Depth` does;
// `depth` is the number of tables around it. `index` must be absolute, because the loops push
// values while they still use it.
int ToDom(lua_State* L, int index, DomValue& out, int depth) {
  switch (lua_type(L, index)) {
    case LUA_TNIL:
      out.SetNull();
      return 0;
    case LUA_TBOOLEAN:
      out.SetBool(lua_toboolean(L, index));
      return 0;
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) {
        out.SetInt64(lua_tointeger(L, index));
      } else if (const double value = lua_tonumber(L, index); IsWholeInt64(value)) {
        // A whole float is stored as an integer, so 3.0 from Lua is written as 3.
        out.SetInt64(static_cast<int64_t>(value));
      } else {
        out.SetDouble(value);
      }
      return 0;
    case LUA_TSTRING: {
      size_t size = 0;
      const char* text = lua_tolstring(L, index, &size);
      // Before the cast below, which would cut a longer length short.
      if (size > rapidjson::SizeType(-1)) luaL_error(L, "the text is too long for JSON");
      out.SetString(text, static_cast<rapidjson::SizeType>(size), allocator);
      return 0;
    }
    case LUA_TLIGHTUSERDATA:
      // The null marker is the one light userdata accepted; others fall through to the error after
      // the switch.
      if (IsNull(L, index)) return out.SetNull(), 0;
      break;
    case LUA_TTABLE:
      break;
    default:
      luaL_error(L, "value type %s is not a valid json value", luaL_typename(L, index));
  }
  if (!lua_istable(L, index)) luaL_error(L, "value type %s is not a valid json value", luaL_typename(L, index));
  // Also ends the recursion for a table that contains itself.
  if (depth >= kMaxTableDepth) luaL_error(L, "nested too depth");
  luaL_checkstack(L, 4, "nested too depth");
  int deepest = 0;
  if (IsArray(L, index, false)) {
    const lua_Integer size = static_cast<lua_Integer>(lua_rawlen(L, index));
    out.SetArray();
    for (lua_Integer i = 1; i <= size; ++i) {
      // A nil within the length is stored as null.
      lua_rawgeti(L, index, i);
      DomValue item;
      deepest = std::max(deepest, ToDom(L, lua_gettop(L), item, depth + 1));
      out.PushBack(item, allocator);
      lua_pop(L, 1);
    }
  } else {
    out.SetObject();
    // The step pops the value and leaves the key, which `lua_next` needs to go on. It runs after
    // `continue` too.
    for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) {
      // A member's name must be a string, so other keys are left out: `{a=1, [true]=2}` gives
      // `{"a":1}`.
      if (lua_type(L, -2) != LUA_TSTRING) continue;
      DomValue name, value;
      ToDom(L, lua_gettop(L) - 1, name);
      deepest = std::max(deepest, ToDom(L, lua_gettop(L), value, depth + 1));
      out.AddMember(name, value, allocator);
    }
  }
  return deepest + 1;
}

// Leaves exactly one new value on the stack, on which the `lua_rawseti` and `lua_rawset` below
// rely.
void PushDom(lua_State* L, const DomValue& value) {
  luaL_checkstack(L, 4, "nested too depth");
  switch (value.GetType()) {
    case rapidjson::kNullType:
      return PushNull(L);
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return lua_pushboolean(L, value.GetBool());
    case rapidjson::kNumberType:
      if (value.IsDouble()) return lua_pushnumber(L, value.GetDouble());
      if (value.IsInt64()) return lua_pushinteger(L, value.GetInt64());
      // Above the signed 64-bit range a Lua integer cannot hold it, so it becomes a float and may
      // lose its low digits.
      return lua_pushnumber(L, static_cast<double>(value.GetUint64()));
    case rapidjson::kStringType:
      return script::PushString(L, {value.GetString(), value.GetStringLength()});
    case rapidjson::kArrayType: {
      lua_createtable(L, static_cast<int>(value.Size()), 0);
      lua_Integer position = 0;
      for (const DomValue& item : value.GetArray()) {
        PushDom(L, item);
        lua_rawseti(L, -2, ++position);
      }
      // An empty array and an empty object are both empty tables in Lua; the metatable is what
      // tells them apart.
      luaL_setmetatable(L, kArrayMeta);
      return;
    }
    case rapidjson::kObjectType:
      lua_createtable(L, 0, static_cast<int>(value.MemberCount()));
      for (const auto& member : value.GetObject()) {
        script::PushString(L, {member.name.GetString(), member.name.GetStringLength()});
        PushDom(L, member.value);
        // With a name that occurs twice, the later member wins.
        lua_rawset(L, -3);
      }
      luaL_setmetatable(L, kObjectMeta);
  }
}

Dom& DocumentAt(lua_State* L, int index) { return *Boxed<Dom>(L, index, kDocumentMeta); }

// A metatable that is its own `__index`.
void NewClass(lua_State* L, const char* name, const luaL_Reg* methods) {
  luaL_newmetatable(L, name);
  luaL_setfuncs(L, methods, 0);
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  // The registry keeps the metatable under `name`, so the stack can be left as it was found.
  lua_pop(L, 1);
}

namespace {

int NewDocument(lua_State* L) {
  auto dom = std::make_shared<Dom>();
  // Tests the exact type, so a number is refused here and not read as text.
  if (lua_type(L, 1) == LUA_TSTRING) {
    // The result is not looked at: text that does not parse gives a document that is null, with no
    // error raised.
    ParseInto(*dom, script::ReadString(L, 1));
  } else if (lua_istable(L, 1)) {
    ToDom(L, 1, *dom);
  } else if (!lua_isnone(L, 1)) {
    luaL_argerror(L, 1, lua_pushfstring(L, "none, string or table expected, got %s", luaL_typename(L, 1)));
  }
  PushBoxed(L, kDocumentMeta, std::move(dom));
  return 1;
}

// Lua gets true, or nil with the parse error. After an error the document still holds what it held
// before.
int ParseText(lua_State* L, Dom& dom, std::string_view text) {
  const rapidjson::ParseResult result = ParseInto(dom, text);
  if (!result.IsError()) return lua_pushboolean(L, true), 1;
  lua_pushnil(L);
  PushParseError(L, result, text, true);
  return 2;
}

int ParseDocument(lua_State* L) {
  Dom& dom = DocumentAt(L, 1);
  size_t size = 0;
  const char* text = luaL_checklstring(L, 2, &size);
  return ParseText(L, dom, {text, size});
}

// A file that cannot be read reads as empty.
int ParseFile(lua_State* L) {
  Dom& dom = DocumentAt(L, 1);
  std::string bytes;
  ReadWholeFile(luaL_checkstring(L, 2), bytes);
  return ParseText(L, dom, bytes);
}

Pointer PointerAt(lua_State* L, int index) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, index, &size);
  Pointer pointer(text, size);
  if (!pointer.IsValid()) luaL_error(L, "invalid JSON pointer: %s", text);
  return pointer;
}

// The span borrows from `pointer`, which must outlive it; do not pass a temporary.
std::span<const Pointer::Token> TokensOf(const Pointer& pointer) {
  return {pointer.GetTokens(), pointer.GetTokenCount()};
}

// In "/a/0" the second token has the index 0 and "a" has none. "01" has none either, because of
// its leading zero.
bool IsIndex(const Pointer::Token& token) { return token.index != rapidjson::kPointerInvalidIndex; }

// "-" stands for the place after the last element. On an object it is an ordinary name.
bool IsAppend(const DomValue& at, const Pointer::Token& token) {
  return at.IsArray() && token.length == 1 && token.name[0] == '-';
}

// The last value that the tokens reach from `root`, and how many of them took it there.
template <class Value>
std::pair<Value*, size_t> Reach(Value& root, std::span<const Pointer::Token> tokens) {
  // With `{"a":[10,20]}` and "/a/1/b" it stops at the value 20 with 2 tokens used, since a number
  // has no members. A count equal to the number of tokens means that the whole pointer was found.
  Value* at = &root;
  size_t reached = 0;
  for (; reached < tokens.size(); ++reached) {
    const Pointer::Token& token = tokens[reached];
    // Objects come first and go by name, so the token "0" finds a member called "0".
    if (at->IsObject()) {
      const auto member = FindName(*at, {token.name, token.length});
      if (member == at->MemberEnd()) break;
      at = &member->value;
    } else if (at->IsArray() && IsIndex(token) && token.index < at->Size()) {
      at = &(*at)[token.index];
    } else {
      break;
    }
  }
  return {at, reached};
}

int Get(lua_State* L) {
  const Dom& dom = DocumentAt(L, 1);
  const Pointer pointer = PointerAt(L, 2);
  // A value that is present but null counts as found, so the default in the third argument is not
  // used for it.
  if (const auto [value, reached] = Reach<const DomValue>(dom, TokensOf(pointer)); reached == pointer.GetTokenCount()) {
    PushDom(L, *value);
  } else if (lua_gettop(L) >= 3) {
    lua_pushvalue(L, 3);
  } else {
    lua_pushnil(L);
  }
  return 1;
}

// Nulls up to the index, so that `array` can take an element there.
void Extend(lua_State* L, DomValue& array, rapidjson::SizeType index) {
  // The index must not be below the size, or the unsigned difference wraps. `Holding` passes an
  // empty array, and `Set` comes here only after `Reach` found no element at the index. With 3
  // elements, index 1048578 is the last one allowed.
  if (index - array.Size() >= kMaxGrowth) {
    luaL_error(L, "index %I is too far past the end", static_cast<lua_Integer>(index));
  }
  // One more than the nulls need, so that the caller's `PushBack` finds its room already there.
  array.Reserve(index + 1, allocator);
  while (index > array.Size()) array.PushBack(DomValue(), allocator);
}

// What a token makes where nothing is, holding `child`: an object for a name, an array for an index.
DomValue Holding(lua_State* L, const Pointer::Token& token, DomValue& child) {
  DomValue made;
  if (IsIndex(token)) {
    // The index 2 gives `[null,null,child]`; the name "b" gives `{"b":child}`.
    Extend(L, made.SetArray(), token.index);
    made.PushBack(child, allocator);
  } else {
    DomValue name(token.name, token.length, allocator);
    made.SetObject().AddMember(name, child, allocator);
  }
  return made;
}

// Walks the pointer, making what is missing: an object for a name, an array for an index, an element for "-" on an
// array. What is missing is made apart and then joined to the document in one step, so that a failure leaves the
// document as it was.
int Set(lua_State* L) {
  Dom& dom = DocumentAt(L, 1);
  const Pointer pointer = PointerAt(L, 2);
  // Only a missing argument is refused; an explicit nil stores null.
  if (lua_isnone(L, 3)) luaL_error(L, "value type no value is not a valid json value");
  DomValue stored;
  const int depth = ToDom(L, 3, stored);
  // Three tokens and a value two deep can nest five levels. Checked before the document is
  // touched.
  if (pointer.GetTokenCount() + depth > kMaxDocumentDepth) luaL_error(L, "nested too depth");
  const auto tokens = TokensOf(pointer);
  const auto [at, reached] = Reach<DomValue>(dom, tokens);
  // The place exists already and its value is replaced. An empty pointer has no tokens, so it
  // replaces the whole document.
  if (reached == tokens.size()) {
    *at = stored;
    return 0;
  }
  DomValue child = std::move(stored);
  // Built from the inside out, leaving the token at `reached` for the join below. Setting "/a/b/0"
  // in `{}` first makes `[child]`, then `{"b":[child]}`, which is then added as "a".
  for (size_t inner = tokens.size() - 1; inner > reached; --inner) child = Holding(L, tokens[inner], child);
  const Pointer::Token& token = tokens[reached];
  if (IsAppend(*at, token)) {
    at->PushBack(child, allocator);
  } else if (at->IsArray() && IsIndex(token)) {
    // An index past the end fills the gap with nulls. One within the array cannot get here, as
    // `Reach` would have entered it.
    Extend(L, *at, token.index);
    at->PushBack(child, allocator);
  } else if (at->IsObject()) {
    DomValue name(token.name, token.length, allocator);
    // An empty object counts as 16 members, and one with 16 as 16 + 8 = 24.
    const rapidjson::SizeType count = at->MemberCount();
    // The room that the object takes when it grows.
    const MemoryReserve reserve((count ? count + (count + 1) / 2 : 16) * sizeof(DomValue::Member));
    at->AddMember(name, child, allocator);
  } else {
    // The value here cannot take the token, such as a scalar, or an array given a name, and is
    // replaced by a new container. Setting "/a/b" in `{"a":5}` gives `{"a":{"b":child}}`.
    DomValue made = Holding(L, token, child);
    *at = made;
  }
  return 0;
}

bool ReadPretty(lua_State* L, int index) {
  // Options may be left out, but an explicit nil fails the table check.
  if (lua_isnone(L, index)) return false;
  luaL_checktype(L, index, LUA_TTABLE);
  const bool pretty = lua_getfield(L, index, "pretty") != LUA_TNIL && lua_toboolean(L, -1);
  lua_pop(L, 1);
  return pretty;
}

// Numbers are written as they are held: a float that is whole keeps its ".0".
void PushText(lua_State* L, const Dom& dom, bool pretty) {
  if (!pretty) {
    std::string_view text;
    if (!WriteCompact(dom, text)) luaL_error(L, "error while encode double value.");
    // `text` points into the thread's shared buffer, so it is copied into a Lua string before
    // another call can overwrite it.
    script::PushString(L, text);
    return;
  }
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  // The writer returns false for NaN or an infinity, as `WriteCompact` does.
  if (!dom.Accept(writer)) luaL_error(L, "error while encode double value.");
  script::PushString(L, {buffer.GetString(), buffer.GetSize()});
}

int Stringify(lua_State* L) {
  const Dom& dom = DocumentAt(L, 1);
  PushText(L, dom, ReadPretty(L, 2));
  return 1;
}

int Save(lua_State* L) {
  const Dom& dom = DocumentAt(L, 1);
  const char* name = luaL_checkstring(L, 2);
  PushText(L, dom, ReadPretty(L, 3));
  // `PushText` left the text on top of the stack, where it stays while the file is written.
  WriteWholeFile(L, name, script::ReadString(L, lua_gettop(L)));
  return 0;
}

int DocumentText(lua_State* L) {
  // Reads the box directly, so that a document which has been closed can still be printed.
  const auto& dom = *static_cast<std::shared_ptr<Dom>*>(luaL_checkudata(L, 1, kDocumentMeta));
  if (dom) {
    lua_pushfstring(L, "%s (%p)", kDocumentMeta, static_cast<const void*>(dom.get()));
  } else {
    lua_pushfstring(L, "%s (closed)", kDocumentMeta);
  }
  return 1;
}

}  // namespace

void AddDocuments(lua_State* L) {
  using script::Guarded;
  const luaL_Reg document[] = {{"parse", Guarded<ParseDocument>},
                               {"parseFile", Guarded<ParseFile>},
                               {"get", Guarded<Get>},
                               {"set", Guarded<Set>},
                               {"stringify", Guarded<Stringify>},
                               {"save", Guarded<Save>},
                               {"__gc", CloseBoxed<Dom, kDocumentMeta>},
                               {"__tostring", DocumentText},
                               {}};
  NewClass(L, kDocumentMeta, document);
  const luaL_Reg constructors[] = {{"Document", Guarded<NewDocument>}, {}};
  // Goes into the table on top of the stack, which is the caller's, because `NewClass` leaves
  // nothing behind.
  luaL_setfuncs(L, constructors, 0);
  AddSchemas(L);
}

}  // namespace quorlen::json
