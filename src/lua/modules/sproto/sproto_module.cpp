/*
 * Gives scripts sproto schemas: loading and querying them, encoding and decoding tables by their
 * types, and packing the bytes. Scripts hold schemas and types as light userdata, which `HandleAt`
 * looks up again on each call that uses one. `Encoder` walks the fields of a type and fetches each
 * from the Lua value, building the message in a buffer leased from the thread; `Decoder` walks the
 * slots of a message and sets the matching fields of a table. Both rely on fields in ascending tag
 * order and on the same depth limit.
 */
#include "lua/modules/sproto/sproto_module.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>

#include "lua/modules/shared/module_handles.h"
#include "lua/modules/sproto/sproto_schema.h"
#include "lua/modules/sproto/sproto_wire.h"
#include "platform/script/scratch.h"
#include "platform/script/stack.h"

namespace quorlen {
namespace {

using little_endian::Read;

using sproto::Field;
using sproto::Find;
using sproto::Handle;
using sproto::Kind;
using sproto::kMaxInline;
using sproto::kMaxSize;
using sproto::PackResult;
using sproto::Protocol;
using sproto::Schema;
using sproto::Type;

// Bounds the recursion of both directions, and so stops a table that contains itself.
constexpr int kMaxDepth = 64;
constexpr const char* kTooLarge = "object is too large (>16777216)";
constexpr const char* kNeedSchema = "Need a sproto object";
constexpr const char* kNeedType = "Need a sproto_type object";

// The text goes through "%s", so a percent sign in it is not taken as a format. Lua declares its
// error functions as returning an int, so the compiler has to be told that they don't return.
[[noreturn]] void Raise(lua_State* L, const char* text) {
  luaL_error(L, "%s", text);
  __builtin_unreachable();
}

[[noreturn]] void BadArgument(lua_State* L, int index, const char* text) {
  luaL_argerror(L, index, text);
  __builtin_unreachable();
}

// What a script passed for a schema (`type` false) or a type. Anything but a live handle is an error.
Handle HandleAt(lua_State* L, int index, bool type, const char* need) {
  auto handle = lua_islightuserdata(L, index) ? Find(lua_touserdata(L, index)) : std::nullopt;
  // A live handle of the other kind is refused as well: only a type's handle has `type` set.
  if (!handle || (handle->type != nullptr) != type) BadArgument(L, index, need);
  return std::move(*handle);
}

// A string, or a userdata and a size after it, whose bytes are copied into `held`.
std::string_view DataAt(lua_State* L, int index, std::string& held) {
  std::string_view bytes;
  // The cases need no break, because `BadArgument` does not return. The last one blames the next
  // argument, where the size stands.
  switch (script::ReadBytes(L, index, true, IsModuleHandle, held, bytes)) {
    case script::BytesProblem::None:
      return bytes;
    case script::BytesProblem::NotBytes:
      BadArgument(L, index, "Need a string or userdata");
    case script::BytesProblem::NotData:
      BadArgument(L, index, "Need a string or userdata of bytes, not a handle");
    case script::BytesProblem::LightUserdata:
      BadArgument(L, index, "Need a string or userdata of bytes, not a light userdata");
    default:
      BadArgument(L, index + 1, "Need a size within the data");
  }
}

// Lets go of a buffer that has grown large.
void KeepSmall(std::string& bytes) {
  // Clearing a string would keep its memory; swapping with an empty one frees it. Up to 64 KiB is
  // kept for the next message.
  if (bytes.capacity() > 1 << 16) std::string().swap(bytes);
}

// This thread's buffer for a message, unless a call further out has it: a metamethod may call in again.
using Buffer = script::ScratchLease<std::string, KeepSmall>;

// A map keyed by an array is in the schema, but no message can hold one.
[[noreturn]] void RaiseArrayKey(lua_State* L, const Field& field) {
  luaL_error(L, "The map %s can't be used: its key %s.%s is an array", field.name.c_str(), field.type->name.c_str(),
             field.key->name.c_str());
  __builtin_unreachable();
}

// Lua copies the bytes, so a caller may reuse or release its buffer right after.
void PushBytes(lua_State* L, std::string_view bytes) { lua_pushlstring(L, bytes.data(), bytes.size()); }

bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// A record is a 16-bit slot count, the 16-bit slots, then the chunks, each a 32-bit length and its
// bytes. An even slot above zero holds a small value, zero sends the reader to the next chunk, and
// an odd one skips tags. With 5 at tag 0 and "ab" at tag 3, the slots are 12, 3 and 0, and one
// chunk of 4+2 bytes follows: 14 bytes in all.
class Encoder {
 public:
  explicit Encoder(lua_State* L) : L(L), _bytes(*_buffer) { _bytes.clear(); }

  // Of the value at `value`.
  const std::string& Message(const Type& type, int value) {
    Fields(type, value, 0);
    // `Grow` lets records that are still open exceed the limit by their reserved headers. Only
    // here, with the surplus removed, is the size exact.
    if (_bytes.size() > kMaxSize) Raise(L, kTooLarge);
    // Refers to the leased buffer, so the bytes must be copied out before the encoder goes.
    return _bytes;
  }

 private:
  // Room for `more` bytes. Until a record is done, its header may hold room that it does not use.
  void Grow(size_t more) {
    if (_bytes.size() + more > kMaxSize + _unused) Raise(L, kTooLarge);
  }

  template <class Number>
  void Put(Number value) {
    // The width written is that of the argument's type, so callers spell out `uint32_t{4}` and the
    // like.
    Grow(sizeof value);
    _bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }

  void PutChunk(std::string_view bytes) {
    // Checking the length and the bytes together also keeps the size within the 32 bits it is cast
    // to.
    Grow(4 + bytes.size());
    Put(static_cast<uint32_t>(bytes.size()));
    _bytes += bytes;
  }

  // Writes a length before what `work` writes.
  void Chunk(auto work) {
    // Holds the place of the length, which is filled in afterwards. The place is kept as an
    // offset, because `work` may make the string reallocate.
    Put(uint32_t{0});
    const size_t start = _bytes.size();
    work();
    const auto size = static_cast<uint32_t>(_bytes.size() - start);
    std::memcpy(_bytes.data() + start - 4, &size, 4);
  }

  // A record whose fields `fetch` pushes, one at a time.
  void Record(const Type& type, int depth, auto fetch) {
    luaL_checkstack(L, 8, nullptr);
    // The most a header can need: a count, and for each field one slot to skip tags and one for
    // its value. Chunks are appended behind this room while the slots are filled in.
    const size_t header = _bytes.size(), room = 2 + 4 * type.fields.size();
    Grow(room);
    _bytes.resize(header + room);
    _unused += room;
    const int top = lua_gettop(L);
    int slots = 0, last = -1;
    const auto slot = [&](int value) {
      const auto number = static_cast<uint16_t>(value);
      // Addresses the header by offset, since chunks written between two slots may move the
      // string.
      std::memcpy(_bytes.data() + header + 2 + 2 * slots++, &number, 2);
    };
    for (const Field& field : type.fields) {
      // Tested for each field, so a type without fields may still sit at the limit.
      if (depth >= kMaxDepth) Raise(L, "The table is too deep");
      fetch(field);
      // `fetch` has pushed one value at `top + 1`. A nil field gets no slot, and `last` stays, so
      // the next skip covers it.
      if (!lua_isnil(L, top + 1)) {
        // Skipping n tags is written as 2n-1: from tag 0 to tag 3 there are two to skip, which
        // gives 3.
        if (field.tag > last + 1) slot(2 * (field.tag - last - 1) - 1);
        // An array goes into a chunk whatever it holds, hence the -1; `Value` decides for itself.
        const int64_t small =
            field.array ? (Array(type, field, top + 1, depth), -1) : Value(type, field, top + 1, 0, depth);
        // One is added before doubling, so that an inline 0 becomes 2 and can't be taken for the 0
        // that announces a chunk.
        slot(small >= 0 ? static_cast<int>(small + 1) * 2 : 0);
        last = field.tag;
      }
      lua_settop(L, top);
    }
    const auto count = static_cast<uint16_t>(slots);
    std::memcpy(_bytes.data() + header, &count, 2);
    const size_t used = 2 + 2 * static_cast<size_t>(slots);
    // Closes the gap between the slots and the chunks. With three fields and only tag 0 set, 14
    // bytes were reserved, 4 are used and 10 go. Chunks hold lengths and no positions, so they can
    // be moved, and an enclosing `Chunk` measures its size after this.
    _bytes.erase(header + used, room - used);
    _unused -= room;
  }

  void Fields(const Type& type, int value, int depth) {
    // Honours `__index`, so `value` may be a userdata or a proxy. It must be an absolute index,
    // because the stack grows while nested values are written.
    Record(type, depth, [&](const Field& field) { lua_getfield(L, value, field.name.c_str()); });
  }

  [[noreturn]] void NotA(const Type& type, const Field& field, int value, lua_Integer index, const char* what) {
    // An index of 0 stands for a value outside an array, since elements count from 1.
    luaL_error(L, "%s.%s[%I] is not %s (Is a %s)", type.name.c_str(), field.name.c_str(),
               static_cast<LUAI_UACINT>(index), what, luaL_typename(L, value));
    __builtin_unreachable();
  }

  int64_t Integer(const Type& type, const Field& field, int value, lua_Integer index) {
    if (field.factor) {
      // A decimal travels as a scaled integer: with a factor of 100, 1.25 becomes 125. The range
      // test below is written as a negation so that NaN, which fails every comparison, is refused
      // too.
      const double scaled = std::round(lua_tonumber(L, value) * static_cast<double>(field.factor));
      // Where a cast would wrap, the message would say something else than the script.
      if (!(scaled >= -0x1p63 && scaled < 0x1p63)) NotA(type, field, value, index, "a decimal in range");
      return static_cast<int64_t>(scaled);
    }
    int isInteger = 0;
    // Accepts what Lua converts without loss, such as 3.0 or "10", and refuses 3.5.
    const lua_Integer integer = lua_tointegerx(L, value, &isInteger);
    if (!isInteger) NotA(type, field, value, index, "an integer");
    return integer;
  }

  bool Boolean(const Type& type, const Field& field, int value, lua_Integer index) {
    // Strict, unlike a Lua condition: nil or a number does not count as true or false.
    if (lua_type(L, value) != LUA_TBOOLEAN) NotA(type, field, value, index, "a boolean");
    return lua_toboolean(L, value);
  }

  std::string_view String(const Type& type, const Field& field, int value, lua_Integer index) {
    // The type is tested first, because `lua_tolstring` would turn a number on the stack into a
    // string. The view lasts as long as the string stays there.
    if (lua_type(L, value) != LUA_TSTRING) NotA(type, field, value, index, "a string");
    size_t size = 0;
    const char* bytes = lua_tolstring(L, value, &size);
    return {bytes, size};
  }

  // Writes the chunk of one value that is not an array, and gives -1; or gives the number that its slot holds.
  int64_t Value(const Type& type, const Field& field, int value, lua_Integer index, int depth) {
    switch (field.kind) {
      case Kind::Integer: {
        const int64_t integer = Integer(type, field, value, index);
        // Small non-negative integers need no chunk. Negative ones get one even when small: -1
        // takes four bytes, and 2^31, just past the 32-bit range, takes eight.
        if (integer >= 0 && integer <= kMaxInline) return integer;
        if (FitsInt32(integer)) {
          Put(uint32_t{4});
          Put(static_cast<int32_t>(integer));
        } else {
          Put(uint32_t{8});
          Put(integer);
        }
        return -1;
      }
      case Kind::Boolean:
        // Comes back as 0 or 1, so a boolean is held by its slot.
        return Boolean(type, field, value, index);
      case Kind::Double:
        Put(uint32_t{8});
        Put(lua_tonumber(L, value));
        return -1;
      case Kind::String:
        PutChunk(String(type, field, value, index));
        return -1;
      case Kind::Record:
        // The chunk's length is filled in after the nested record has dropped its surplus header.
        Chunk([&] { Fields(*field.type, value, depth + 1); });
        return -1;
    }
    return -1;
  }

  void Array(const Type& type, const Field& field, int value, int depth) {
    if (field.arrayKey) RaiseArrayKey(L, field);
    const int top = lua_gettop(L);
    // Pushes nothing when there is no `__pairs`. Otherwise the call below replaces the function
    // and its argument with the iterator, its state and the first control value, at `top + 1` to
    // `top + 3`.
    const bool iterator = luaL_getmetafield(L, value, "__pairs") != LUA_TNIL;
    if (iterator) {
      lua_pushvalue(L, value);
      lua_call(L, 1, 3);
    } else if (!lua_istable(L, value)) {
      luaL_error(L, "%s.%s(1) should be a table or an userdata with metamethods (Is a %s)", type.name.c_str(),
                 field.name.c_str(), luaL_typename(L, value));
    }
    Chunk([&] {
      // Only a map uses the iterator. A plain array is read by index, so there `__pairs` serves
      // just to admit a userdata.
      if (field.key) {
        Map(field, value, iterator ? top + 1 : 0, depth);
      } else {
        Sequence(type, field, value, depth);
      }
    });
    lua_settop(L, top);
  }

  // Each pair of the table at `value`, by the iterator at `iterator` when there is one, else by `lua_next`.
  void ForEachPair(int value, int iterator, auto visit) {
    const int top = lua_gettop(L);
    // Follows the generic `for` of Lua: call the iterator with state and control until the first
    // result is nil. The key then becomes the next control value, and the stack returns to `top`
    // before the next round.
    if (iterator) {
      for (;;) {
        lua_pushvalue(L, iterator);
        lua_pushvalue(L, iterator + 1);
        lua_pushvalue(L, iterator + 2);
        lua_call(L, 2, 2);
        if (lua_isnil(L, top + 1)) break;
        visit(top + 1, top + 2);
        lua_settop(L, top + 1);
        lua_replace(L, iterator + 2);
      }
    } else {
      // Dropping all but the key gives `lua_next` what it needs, whatever `visit` left above it.
      for (lua_pushnil(L); lua_next(L, value); lua_settop(L, top + 1)) visit(top + 1, top + 2);
    }
    lua_settop(L, top);
  }

  void Map(const Field& field, int value, int iterator, int depth) {
    const Type& element = *field.type;
    ForEachPair(value, iterator, [&](int key, int entry) {
      Chunk([&] {
        // Without a value field the entry is the whole record, and its key is read from the entry
        // itself, not from the table's key.
        if (!field.value) return Fields(element, entry, depth + 1);
        // Otherwise a record is made up from the pair: the key field takes the table's key, and
        // any other member the entry.
        Record(element, depth + 1,
               [&](const Field& member) { &member == field.key ? lua_pushvalue(L, key) : lua_pushvalue(L, entry); });
      });
    });
  }

  void Sequence(const Type& type, const Field& field, int value, int depth) {
    const int top = lua_gettop(L);
    const size_t start = _bytes.size();
    // Stays true while each integer fits 32 bits. Doubles start out false and keep eight bytes.
    bool narrow = field.kind == Kind::Integer;
    for (lua_Integer index = 1;; ++index) {
      // The first nil ends the array, so elements after a hole are not written. The lookup honours
      // `__index`.
      if (lua_geti(L, value, index) == LUA_TNIL) break;
      const int element = top + 1;
      switch (field.kind) {
        case Kind::Integer:
        case Kind::Double: {
          // The byte giving the element width precedes the first number, so an empty array leaves
          // an empty chunk.
          if (index == 1) Put(uint8_t{8});
          // A double travels as its bits in an integer of the same size, so both kinds share one
          // write.
          const int64_t number = field.kind == Kind::Double ? std::bit_cast<int64_t>(lua_tonumber(L, element))
                                                            : Integer(type, field, element, index);
          narrow = narrow && FitsInt32(number);
          Put(number);
          break;
        }
        case Kind::Boolean:
          Put(static_cast<uint8_t>(Boolean(type, field, element, index)));
          break;
        case Kind::String:
          PutChunk(String(type, field, element, index));
          break;
        case Kind::Record:
          Chunk([&] { Fields(*field.type, element, depth + 1); });
          break;
      }
      lua_settop(L, top);
    }
    lua_settop(L, top);
    // An empty array has no width byte to change.
    if (!narrow || _bytes.size() == start) return;
    // Every element fits in four bytes: keep the low half of each.
    _bytes[start] = 4;
    // Three elements take 1+24 bytes, so the count is 3 and the chunk shrinks to 1+12.
    const size_t count = (_bytes.size() - start - 1) / 8;
    // Going upwards is needed: each target lies at or before its source, so no element is
    // overwritten before it is moved. The first one moves onto itself, which `memcpy` does not
    // allow.
    for (size_t i = 0; i < count; ++i)
      std::memmove(_bytes.data() + start + 1 + 4 * i, _bytes.data() + start + 1 + 8 * i, 4);
    _bytes.resize(start + 1 + 4 * count);
  }

  lua_State* L;
  Buffer _buffer;
  std::string& _bytes;
  size_t _unused = 0;
};

// Builds Lua values from a message. Each method that reads a value leaves exactly one on the
// stack, for its caller to store. Malformed bytes end in a "decode error" before the depth is
// judged.
class Decoder {
 public:
  explicit Decoder(lua_State* L) : L(L) {}

  // Reads the message at the start of `bytes` into the table on top, and gives the bytes that it used. A table of the
  // caller's is `given`, and its metamethods are honoured.
  size_t Record(const Type& type, std::string_view bytes, int depth, bool given = false) {
    luaL_checkstack(L, 8, nullptr);
    const int table = lua_gettop(L);
    // Advances along with the tags of the message, so slots and fields are matched in one pass.
    auto field = type.fields.begin();
    const size_t used = sproto::ReadSlots(bytes, [&](int64_t tag, int value, std::string_view chunk) {
      while (field != type.fields.end() && field->tag < tag) ++field;
      // A tag that the type lacks is ignored, so a message may carry more than this schema knows.
      if (field == type.fields.end() || field->tag != tag) return;
      lua_pushstring(L, field->name.c_str());
      // A negative `value` means that the content is in `chunk`.
      if (value >= 0) {
        Inline(*field, value, depth);
      } else if (field->array) {
        Array(*field, chunk, depth);
      } else {
        Value(*field, chunk, depth);
      }
      // Tables made here have no metatable, so they can be set raw.
      given ? lua_settable(L, table) : lua_rawset(L, table);
    });
    // Zero is how `ReadSlots` reports bytes that are not a record.
    if (!used) Fail();
    return used;
  }

 private:
  [[noreturn]] void Fail() { Raise(L, "decode error"); }

  // A value of a record at `depth`, once its bytes have the shape of one: a record too deep holds nothing, but bytes
  // that are no value at all are a decode error at any depth.
  void Deep(int depth) {
    if (depth >= kMaxDepth) Raise(L, "The table is too deep");
  }

  void Inline(const Field& field, int value, int depth) {
    // The encoder writes only single integers and booleans into slots, so anything else here is
    // malformed.
    if (field.array || (field.kind != Kind::Integer && field.kind != Kind::Boolean)) Fail();
    Deep(depth);
    if (field.kind == Kind::Boolean) return lua_pushboolean(L, value != 0);
    PushInteger(field, value);
  }

  void PushInteger(const Field& field, int64_t value) {
    // Undoes the scaling of the encoder: 125 with a factor of 100 gives 1.25. Such a field is a
    // float even when the result is whole.
    if (field.factor) return lua_pushnumber(L, static_cast<double>(value) / static_cast<double>(field.factor));
    lua_pushinteger(L, value);
  }

  void PushNumber(const Field& field, int64_t bits) {
    if (field.kind == Kind::Double) return lua_pushnumber(L, std::bit_cast<double>(bits));
    PushInteger(field, bits);
  }

  // A whole message, and nothing after it.
  void Element(const Type& type, std::string_view bytes, int depth) {
    lua_createtable(L, 0, static_cast<int>(type.fields.size()));
    // A nested record must fill its chunk. The outermost one may be followed by more bytes, and
    // `Decode` reports how many it used.
    if (Record(type, bytes, depth) != bytes.size()) Fail();
  }

  void Value(const Field& field, std::string_view chunk, int depth) {
    switch (field.kind) {
      case Kind::Integer:
      case Kind::Double:
        if (chunk.size() != 4 && chunk.size() != 8) Fail();
        Deep(depth);
        // The cast to a signed 32-bit value comes before widening, so FFFFFFFF reads as -1 and not
        // as 4294967295.
        if (chunk.size() == 4) return PushNumber(field, static_cast<int32_t>(Read<uint32_t>(chunk.data())));
        return PushNumber(field, Read<int64_t>(chunk.data()));
      case Kind::Boolean:
        // A single boolean belongs in its slot. `Fail` does not return, so this does not fall
        // through.
        Fail();
      case Kind::String:
        Deep(depth);
        return PushBytes(L, chunk);
      case Kind::Record:
        Deep(depth);
        return Element(*field.type, chunk, depth + 1);
    }
  }

  // How many elements an array of strings or records holds, once its items are seen to fill it.
  size_t CountItems(std::string_view chunk) {
    // A first pass over the items, which gives the table its size and finds damage before anything
    // is built.
    size_t count = 0;
    if (!sproto::ReadItems(chunk, [&](std::string_view) { ++count; })) Fail();
    return count;
  }

  void Array(const Field& field, std::string_view chunk, int depth) {
    if (field.arrayKey) RaiseArrayKey(L, field);
    const bool numbers = field.kind == Kind::Integer || field.kind == Kind::Double;
    // Numbers start with a byte that gives their width. A chunk of one byte or less is an empty
    // array.
    const size_t width = numbers && chunk.size() > 1 ? static_cast<unsigned char>(chunk[0]) : 1;
    // The rest must divide evenly: 13 bytes of width 4 are three elements, and 14 bytes are an
    // error.
    if (numbers && chunk.size() > 1 && ((width != 4 && width != 8) || (chunk.size() - 1) % width)) Fail();
    const size_t size = numbers                       ? (chunk.size() > 1 ? (chunk.size() - 1) / width : 0)
                        : field.kind == Kind::Boolean ? chunk.size()
                                                      : CountItems(chunk);
    Deep(depth);
    // Only a hint for the allocation, capped because Lua takes it as an int.
    lua_createtable(L, static_cast<int>(std::min<size_t>(size, INT_MAX)), 0);
    const int array = lua_gettop(L);
    lua_Integer count = 0;
    switch (field.kind) {
      case Kind::Integer:
      case Kind::Double: {
        if (chunk.size() <= 1) return;
        for (size_t at = 1; at < chunk.size(); at += width) {
          PushNumber(field, width == 4 ? static_cast<int32_t>(Read<uint32_t>(chunk.data() + at))
                                       : Read<int64_t>(chunk.data() + at));
          lua_rawseti(L, array, ++count);
        }
        return;
      }
      case Kind::Boolean:
        // One byte an element, and any byte but zero is true.
        for (const char byte : chunk) {
          lua_pushboolean(L, byte != 0);
          lua_rawseti(L, array, ++count);
        }
        return;
      // The items were counted, so they fill the chunk.
      case Kind::String:
        sproto::ReadItems(chunk, [&](std::string_view item) {
          PushBytes(L, item);
          lua_rawseti(L, array, ++count);
        });
        return;
      case Kind::Record:
        sproto::ReadItems(chunk, [&](std::string_view item) {
          Element(*field.type, item, depth + 1);
          // Without a key the records form a plain sequence, and `lua_rawseti` takes the element
          // off the stack.
          if (!field.key) return lua_rawseti(L, array, ++count);
          const int element = array + 1;
          // The element sits at `array + 1`, and its key is pushed above it. A record without its
          // key has no place in the map, so the whole decode fails.
          if (lua_getfield(L, element, field.key->name.c_str()) == LUA_TNIL) {
            if (!field.value) {
              luaL_error(L, "Can't find main index (tag=%d) in [%s]", field.key->tag, field.name.c_str());
            }
            luaL_error(L, "Can't find key field in [%s]", field.name.c_str());
          }
          // With key `id` and no value field, {id = 7, name = "x"} is stored whole under 7. With a
          // value field `name`, 7 maps to "x".
          if (!field.value) {
            lua_pushvalue(L, element);
          } else if (lua_getfield(L, element, field.value->name.c_str()) == LUA_TNIL) {
            luaL_error(L, "Can't find value field in [%s]", field.name.c_str());
          }
          // Takes the key and the value, and the next line drops the element. When two records
          // share a key, the later one wins.
          lua_settable(L, array);
          lua_settop(L, array);
        });
        return;
    }
  }

  lua_State* L;
};

int NewProto(lua_State* L) {
  size_t size = 0;
  const char* bytes = luaL_checklstring(L, 1, &size);
  auto schema = Schema::Load({bytes, size});
  // A schema that can't be loaded gives the script no result instead of an error.
  if (!schema) return 0;
  // Lua does not collect what a light userdata points at, so a script ends a schema's registration
  // with `deleteproto`.
  lua_pushlightuserdata(L, const_cast<void*>(sproto::Register(std::move(schema))));
  return 1;
}

int DeleteProto(lua_State* L) {
  // Deleting a schema a second time is an argument error as well, if its address has not been
  // registered again.
  if (!lua_islightuserdata(L, 1) || !sproto::Unregister(lua_touserdata(L, 1))) BadArgument(L, 1, kNeedSchema);
  return 0;
}

int DumpProto(lua_State* L) {
  const std::string text = HandleAt(L, 1, false, kNeedType).schema->Dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return 0;
}

void PushType(lua_State* L, const Type* type) {
  // Nil tells the script that a protocol has no such type.
  type ? lua_pushlightuserdata(L, const_cast<void*>(type->handle)) : lua_pushnil(L);
}

int QueryType(lua_State* L) {
  const Handle handle = HandleAt(L, 1, false, kNeedSchema);
  const Type* type = handle.schema->FindType(luaL_checkstring(L, 2));
  if (!type) return 0;
  PushType(L, type);
  return 1;
}

int ProtocolOf(lua_State* L) {
  const Handle handle = HandleAt(L, 1, false, kNeedType);
  const Protocol* protocol = nullptr;
  // Tests the exact type, because `lua_isnumber` would also take the string "5", which here is a
  // name.
  if (lua_type(L, 2) == LUA_TNUMBER) {
    protocol = handle.schema->FindProtocol(lua_tointeger(L, 2));
    if (!protocol) return 0;
    // The first result is whichever of name and tag the script did not pass.
    lua_pushlstring(L, protocol->name.data(), protocol->name.size());
  } else if (lua_type(L, 2) == LUA_TSTRING) {
    protocol = handle.schema->FindProtocol(lua_tostring(L, 2));
    if (!protocol) return 0;
    lua_pushinteger(L, protocol->tag);
  } else {
    BadArgument(L, 2, "Should be number or string");
  }
  PushType(L, protocol->request);
  // A protocol that confirms without data gets a null light userdata, which scripts can tell from
  // the nil for no response. `Encode` and `Decode` both accept it in place of a type.
  if (protocol->confirm && !protocol->response) {
    lua_pushlightuserdata(L, nullptr);
  } else {
    PushType(L, protocol->response);
  }
  return 3;
}

int Encode(lua_State* L) {
  if (!lua_touserdata(L, 1)) {
    // Nil or the marker of `response nil` is no type, which takes no data. Data beside anything else wanted a type.
    const bool noType = lua_isnoneornil(L, 1) || lua_islightuserdata(L, 1);
    if (!noType && !lua_isnoneornil(L, 2)) BadArgument(L, 1, kNeedType);
    // The nil has to be passed: `encode(nil, nil)` gives an empty string, while leaving out the
    // second argument is an error.
    luaL_checktype(L, 2, LUA_TNIL);
    lua_pushliteral(L, "");
    return 1;
  }
  const Handle handle = HandleAt(L, 1, true, kNeedType);
  // Fixes the value at index 2, which is absolute, so it holds while the encoder pushes above it.
  lua_settop(L, 2);
  Encoder encoder(L);
  PushBytes(L, encoder.Message(*handle.type, 2));
  return 1;
}

int Decode(lua_State* L) {
  // Nil or the null marker has nothing to decode, so there are no results.
  if (!lua_touserdata(L, 1)) return 0;
  const Handle handle = HandleAt(L, 1, true, kNeedType);
  // Declared here because `bytes` may refer to it until the decoding is done.
  std::string held;
  const std::string_view bytes = DataAt(L, 2, held);
  const int top = lua_gettop(L);
  // The caller's table is the last argument, at index 3 after a string or 4 after a userdata and
  // its size.
  const bool given = top >= 3 && lua_istable(L, top);
  if (given) {
    // `Record` fills the table on top of the stack, which is then the first result.
    lua_pushvalue(L, top);
  } else {
    lua_createtable(L, 0, static_cast<int>(handle.type->fields.size()));
  }
  Decoder decoder(L);
  lua_pushinteger(L, static_cast<lua_Integer>(decoder.Record(*handle.type, bytes, 0, given)));
  return 2;
}

template <PackResult (*convert)(std::string_view, std::string&)>
int Convert(lua_State* L) {
  Buffer buffer;
  std::string& bytes = *buffer;
  std::string held;
  // The output is written to the leased buffer and copied into Lua below, before the lease ends.
  const PackResult result = convert(DataAt(L, 1, held), bytes);
  if (result == PackResult::TooLarge) Raise(L, kTooLarge);
  if (result == PackResult::Invalid) Raise(L, "Invalid unpack stream");
  PushBytes(L, bytes);
  return 1;
}

int SlotAt(lua_State* L, int index) {
  const lua_Integer slot = luaL_optinteger(L, index, 0);
  // The range is tested at full width; after the cast, 2^32 would pass for slot 0.
  if (slot < 0 || slot >= sproto::kSlots) luaL_error(L, "Invalid global slot index %I", static_cast<LUAI_UACINT>(slot));
  return static_cast<int>(slot);
}

// Only a live schema, or nil to empty the slot: any other value would come back from `loadproto` as a handle.
int SaveProto(lua_State* L) {
  // The schema is checked before the slot, and nothing is saved unless both are valid.
  const void* schema = lua_isnoneornil(L, 1) ? nullptr : HandleAt(L, 1, false, kNeedSchema).schema->handle;
  sproto::Save(SlotAt(L, 2), schema);
  return 0;
}

int LoadProto(lua_State* L) {
  const int slot = SlotAt(L, 1);
  const void* address = sproto::Saved(slot);
  // An empty slot raises an error, so a script does not receive a null handle.
  if (!address) luaL_error(L, "nil sproto at index %d", slot);
  lua_pushlightuserdata(L, const_cast<void*>(address));
  return 1;
}

void PushDefault(lua_State* L, const Field& field, bool element) {
  switch (field.kind) {
    case Kind::Integer:
      // A decimal field defaults to the float 0.0, to match what decoding gives.
      return field.factor ? lua_pushnumber(L, 0) : lua_pushinteger(L, 0);
    case Kind::Boolean:
      return lua_pushboolean(L, false);
    case Kind::String:
      lua_pushliteral(L, "");
      return;
    case Kind::Double:
      return lua_pushnumber(L, 0);
    case Kind::Record:
      // Inside `__array` the name of the type is enough; a single record gets a table with the
      // name under `__type`.
      if (element) return PushBytes(L, field.type->name);
      lua_createtable(L, 0, 1);
      PushBytes(L, field.type->name);
      lua_setfield(L, -2, "__type");
  }
}

// Describes a type by example: an integer, an array of strings and a record `Person` come out as
// 0, {__array = ""} and {__type = "Person"}.
int Default(lua_State* L) {
  const Handle handle = HandleAt(L, 1, true, kNeedType);
  lua_createtable(L, 0, static_cast<int>(handle.type->fields.size()));
  for (const Field& field : handle.type->fields) {
    if (field.array) {
      lua_createtable(L, 0, 1);
      PushDefault(L, field, true);
      lua_setfield(L, -2, "__array");
    } else {
      PushDefault(L, field, false);
    }
    lua_setfield(L, -2, field.name.c_str());
  }
  return 1;
}

}  // namespace

int OpenSprotoModule(lua_State* L) {
  using script::Guarded;
  const luaL_Reg functions[] = {{"newproto", Guarded<NewProto>},
                                {"deleteproto", Guarded<DeleteProto>},
                                {"dumpproto", Guarded<DumpProto>},
                                {"querytype", Guarded<QueryType>},
                                {"encode", Guarded<Encode>},
                                {"decode", Guarded<Decode>},
                                {"pack", Guarded<Convert<sproto::Pack>>},
                                {"unpack", Guarded<Convert<sproto::Unpack>>},
                                {"protocol", Guarded<ProtocolOf>},
                                {"saveproto", Guarded<SaveProto>},
                                {"loadproto", Guarded<LoadProto>},
                                {"default", Guarded<Default>},
                                {}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace quorlen
