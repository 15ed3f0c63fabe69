// "rapidjson": Lua values to JSON text and back. The documents are in json_document.cpp, the schemas in
// json_schema.cpp.

#include "lua/modules/json/json_module.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "lua/modules/json/json_values.h"
#include "lua/modules/shared/module_handles.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/json_library.h"
#include "platform/script/scratch.h"
#include "platform/script/stack.h"

namespace quorlen {
namespace json {

bool IsArray(lua_State* L, int table, bool emptyAsArray) {
  if (lua_getmetatable(L, table)) {
    const int type = lua_getfield(L, -1, "__jsontype");
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
      const bool array = std::strcmp(lua_tostring(L, -1), json::kArrayKind) == 0;
      lua_pop(L, 2);
      return array;
    }
    lua_pop(L, 2);
  }
  lua_pushnil(L);
  if (lua_next(L, table)) return lua_pop(L, 2), lua_rawlen(L, table) > 0;
  return emptyAsArray;
}

bool ReadWholeFile(const char* path, std::string& bytes) {
  try {
    bytes = ReadFile(path, Pipes::Refused, kMaxFileBytes);
    return true;
  } catch (const IoError&) {
    return false;
  }
}

void WriteWholeFile(lua_State* L, const char* path, std::string_view bytes) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  bool written = std::filesystem::is_directory(folder.empty() ? "." : folder, error);
  try {
    if (written) WriteFileSafely(path, bytes);
  } catch (const IoError&) {
    written = false;
  }
  if (!written) luaL_error(L, "error while open file: %s", path);
}

bool AboveDoubles(std::string_view number) {
  // Where the first significant digit stands: 1 for "1.5", 2 for "15", -2 for "0.0015". Only a number far from 1 lies
  // beyond the doubles, so that this and the exponent tell which end it passes.
  int64_t place = 0;
  bool significant = false, fraction = false;
  size_t at = 0;
  for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
    const char c = number[at];
    if (c == '.') {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      significant = significant || c != '0';
      place += !significant && fraction ? -1 : significant && !fraction ? 1 : 0;
    }
  }
  int64_t exponent = 0;
  if (at < number.size()) {
    const char* const end = number.data() + number.size();
    const char* digits = number.data() + at + 1;
    const bool negative = *digits == '-';
    digits += *digits == '-' || *digits == '+';
    // An exponent beyond int64 is far beyond either end of the doubles.
    if (std::from_chars(digits, end, exponent).ec != std::errc()) exponent = INT32_MAX;
    if (negative) exponent = -exponent;
  }
  return place + std::clamp<int64_t>(exponent, INT32_MIN, INT32_MAX) > 0;
}

}  // namespace json

namespace {

using json::PushNull;

// The text being written. One buffer per thread is kept between calls, unless it has grown large.
class Text {
 public:
  static constexpr size_t kKept = 1 << 20;

  char* Room(size_t bytes) {
    if (static_cast<size_t>(_end - _at) < bytes) Grow(bytes);
    return _at;
  }
  void Done(char* at) { _at = at; }
  void Put(char c) { *Room(1) = c, ++_at; }
  void Put(std::string_view text) { Done(std::copy(text.begin(), text.end(), Room(text.size()))); }
  std::string_view View() const { return {_buffer.get(), static_cast<size_t>(_at - _buffer.get())}; }
  void Clear() {
    if (_end - _buffer.get() > static_cast<ptrdiff_t>(kKept)) *this = Text();
    _at = _buffer.get();
  }

 private:
  void Grow(size_t bytes) {
    const size_t used = _at - _buffer.get();
    const size_t size = std::max({used + bytes, 2 * static_cast<size_t>(_end - _buffer.get()), size_t{4096}});
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::copy(_buffer.get(), _at, buffer.get());
    _buffer = std::move(buffer);
    _at = _buffer.get() + used;
    _end = _buffer.get() + size;
  }

  std::unique_ptr<char[]> _buffer;
  char* _at = nullptr;
  char* _end = nullptr;
};

void ClearText(Text& text) { text.Clear(); }

// A thread's buffer, or a fresh one when an encoding runs inside another (from a metamethod).
using TextLease = script::ScratchLease<Text, ClearText>;

struct Options {
  bool pretty = false, sortKeys = false, emptyAsArray = false;
  lua_Integer maxDepth = 128;
};

Options ReadOptions(lua_State* L, int index) {
  Options options;
  if (lua_isnoneornil(L, index)) return options;
  luaL_checktype(L, index, LUA_TTABLE);
  const auto flag = [&](const char* name, bool& value) {
    if (lua_getfield(L, index, name) != LUA_TNIL) value = lua_toboolean(L, -1);
    lua_pop(L, 1);
  };
  flag("pretty", options.pretty);
  flag("sort_keys", options.sortKeys);
  flag("empty_table_as_array", options.emptyAsArray);
  lua_getfield(L, index, "max_depth");
  if (lua_isnumber(L, -1)) options.maxDepth = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return options;
}

// Writes a value without recursion: the open tables are a list of frames, and the tables themselves and the keys of
// `next` lie on the Lua stack.
class Encoder {
 public:
  Encoder(lua_State* L, const Options& options, Text& text) : L(L), _options(options), _text(text) {}

  void Run(int value) {
    if (_options.sortKeys) {
      lua_newtable(L);
      _keyTable = lua_gettop(L);
    }
    lua_pushvalue(L, value);
    do WriteTop();
    while (Advance());
  }

 private:
  enum class Kind { kArray, kObject, kSorted };
  struct Frame {
    int table;
    Kind kind;
    lua_Integer next, end;
    size_t firstKey = 0;
    bool any = false;
  };
  // A key of a sorted object, kept alive by the key table at `slot`.
  struct Key {
    const char* text;
    size_t size;
    lua_Integer slot;
  };

  // Writes the value on top and pops it, or opens its table and leaves it there.
  void WriteTop() {
    const int top = lua_gettop(L);
    switch (lua_type(L, top)) {
      case LUA_TNIL:
        _text.Put("null");
        break;
      case LUA_TBOOLEAN:
        _text.Put(lua_toboolean(L, top) ? std::string_view("true") : "false");
        break;
      case LUA_TNUMBER:
        WriteNumber(top);
        break;
      case LUA_TSTRING: {
        size_t size = 0;
        const char* text = lua_tolstring(L, top, &size);
        WriteString(text, size);
        break;
      }
      case LUA_TTABLE:
        return Open(top);
      case LUA_TLIGHTUSERDATA:
        if (json::IsNull(L, top)) {
          _text.Put("null");
          break;
        }
        [[fallthrough]];
      default:
        luaL_error(L, "unsupported value type : %s", luaL_typename(L, top));
    }
    lua_settop(L, top - 1);
  }

  void WriteNumber(int index) {
    if (lua_isinteger(L, index))
      return _text.Done(rapidjson::internal::i64toa(lua_tointeger(L, index), _text.Room(24)));
    const double value = lua_tonumber(L, index);
    if (!std::isfinite(value)) luaL_error(L, "error while encode double value.");
    if (json::IsWholeInt64(value)) {
      return _text.Done(rapidjson::internal::i64toa(static_cast<int64_t>(value), _text.Room(24)));
    }
    _text.Done(rapidjson::internal::dtoa(value, _text.Room(32)));
  }

  void WriteString(const char* text, size_t size) {
    static constexpr auto kEscapes = [] {
      std::array<char, 256> escapes{};
      for (int c = 0; c < 0x20; ++c) escapes[c] = 'u';
      escapes['\b'] = 'b', escapes['\t'] = 't', escapes['\n'] = 'n', escapes['\f'] = 'f', escapes['\r'] = 'r';
      escapes['"'] = '"', escapes['\\'] = '\\';
      return escapes;
    }();
    constexpr size_t kChunk = 4096;
    _text.Put('"');
    for (size_t at = 0; at < size; at += kChunk) {
      const size_t count = std::min(kChunk, size - at);
      char* out = _text.Room(6 * count);
      for (const unsigned char c : std::string_view(text + at, count)) {
        const char escape = kEscapes[c];
        if (!escape) {
          *out++ = static_cast<char>(c);
          continue;
        }
        *out++ = '\\';
        *out++ = escape;
        if (escape == 'u')
          out = std::copy_n("00", 2, out), *out++ = json::kHexDigits[c >> 4], *out++ = json::kHexDigits[c & 15];
      }
      _text.Done(out);
    }
    _text.Put('"');
  }

  void Open(int table) {
    if (static_cast<lua_Integer>(_frames.size()) >= std::min<lua_Integer>(_options.maxDepth, json::kMaxDocumentDepth))
      luaL_error(L, "nested too depth");
    luaL_checkstack(L, 4, "nested too depth");
    Frame frame{table, Kind::kObject, 0, 0};
    if (json::IsArray(L, table, _options.emptyAsArray)) {
      frame = {table, Kind::kArray, 1, static_cast<lua_Integer>(lua_rawlen(L, table))};
    } else if (_options.sortKeys) {
      frame = {table, Kind::kSorted, static_cast<lua_Integer>(_keys.size()), 0, _keys.size()};
      CollectKeys(table);
      frame.end = static_cast<lua_Integer>(_keys.size());
    } else {
      lua_pushnil(L);
    }
    _text.Put(frame.kind == Kind::kArray ? '[' : '{');
    _frames.push_back(frame);
  }

  void CollectKeys(int table) {
    const size_t first = _keys.size();
    for (lua_pushnil(L); lua_next(L, table);) {
      lua_pop(L, 1);
      if (lua_type(L, -1) != LUA_TSTRING) continue;
      const lua_Integer slot = static_cast<lua_Integer>(_keys.size()) + 1;
      lua_pushvalue(L, -1);
      lua_rawseti(L, _keyTable, slot);
      size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      _keys.push_back({text, size, slot});
    }
    std::sort(_keys.begin() + first, _keys.end(),
              [](const Key& a, const Key& b) { return std::strcmp(a.text, b.text) < 0; });
  }

  // Pushes the next value of the innermost open table, after its separator and key. False when there is none.
  bool Next(Frame& frame) {
    switch (frame.kind) {
      case Kind::kArray:
        if (frame.next > frame.end) return false;
        Separate(frame);
        lua_rawgeti(L, frame.table, frame.next++);
        return true;
      case Kind::kObject:
        while (lua_next(L, frame.table)) {
          if (lua_type(L, -2) == LUA_TSTRING) {
            size_t size = 0;
            const char* text = lua_tolstring(L, -2, &size);
            WriteKey(frame, text, size);
            return true;
          }
          lua_pop(L, 1);
        }
        return false;
      case Kind::kSorted: {
        if (frame.next == frame.end) return false;
        const Key& key = _keys[frame.next++];
        WriteKey(frame, key.text, key.size);
        lua_rawgeti(L, _keyTable, key.slot);
        lua_rawget(L, frame.table);
        return true;
      }
    }
    return false;
  }

  void WriteKey(Frame& frame, const char* text, size_t size) {
    Separate(frame);
    WriteString(text, size);
    _text.Put(_options.pretty ? std::string_view(": ") : ":");
  }

  void Separate(Frame& frame) {
    if (frame.any) _text.Put(',');
    frame.any = true;
    if (_options.pretty) NewLine(_frames.size());
  }

  void NewLine(size_t depth) {
    char* out = _text.Room(1 + 4 * depth);
    *out++ = '\n';
    _text.Done(std::fill_n(out, 4 * depth, ' '));
  }

  bool Advance() {
    while (!_frames.empty()) {
      if (Next(_frames.back())) return true;
      const Frame frame = _frames.back();
      _frames.pop_back();
      if (frame.any && _options.pretty) NewLine(_frames.size());
      _text.Put(frame.kind == Kind::kArray ? ']' : '}');
      if (frame.kind == Kind::kSorted) _keys.resize(frame.firstKey);
      lua_settop(L, frame.table - 1);
    }
    return false;
  }

  lua_State* L;
  const Options& _options;
  Text& _text;
  int _keyTable = 0;
  std::vector<Frame> _frames;
  std::vector<Key> _keys;
};

// Builds Lua values from parse events. The values of an open table wait on the stack above it and are moved into it
// in chunks, so that tables are made at their final size and a long array does not fill the stack.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
 public:
  Builder(lua_State* L, int objectMeta, int arrayMeta) : L(L), _objectMeta(objectMeta), _arrayMeta(arrayMeta) {}

  bool Null() { return PushNull(L), Added(); }
  bool Bool(bool value) { return lua_pushboolean(L, value), Added(); }
  bool Int(int value) { return Integer(value); }
  bool Uint(unsigned value) { return Integer(value); }
  bool Int64(int64_t value) { return Integer(value); }
  bool Uint64(uint64_t value) {
    return value > INT64_MAX ? Double(static_cast<double>(value)) : Integer(static_cast<lua_Integer>(value));
  }
  bool Double(double value) { return lua_pushnumber(L, value), Added(); }
  bool String(const char* text, rapidjson::SizeType size, bool) { return lua_pushlstring(L, text, size), Added(); }
  bool Key(const char* text, rapidjson::SizeType size, bool) { return lua_pushlstring(L, text, size), true; }
  bool StartObject() { return Start(false); }
  bool StartArray() { return Start(true); }
  bool EndObject(rapidjson::SizeType) { return End(); }
  bool EndArray(rapidjson::SizeType) { return End(); }

 private:
  static constexpr int kChunk = 64;

  struct Open {
    int base;
    bool array;
    bool made = false;
    lua_Integer count = 0;
    int waiting = 0;
  };

  bool Integer(lua_Integer value) { return lua_pushinteger(L, value), Added(); }

  // Makes room for the table, a chunk of its members and what moving them takes. A scalar at the root needs less than
  // the room that every C function has.
  bool Start(bool array) {
    if (_open.size() >= json::kMaxParseDepth || !lua_checkstack(L, 2 * kChunk + 8)) return false;
    lua_pushnil(L);
    _open.push_back({lua_gettop(L), array});
    return true;
  }

  bool End() {
    Move(_open.back());
    _open.pop_back();
    return Added();
  }

  bool Added() {
    if (!_open.empty() && ++_open.back().waiting == kChunk) Move(_open.back());
    return true;
  }

  // Moves the waiting values into the table, which is made first if need be.
  void Move(Open& open) {
    if (!open.made) {
      open.array ? lua_createtable(L, open.waiting, 0) : lua_createtable(L, 0, open.waiting);
      lua_pushvalue(L, open.array ? _arrayMeta : _objectMeta);
      lua_setmetatable(L, -2);
      lua_replace(L, open.base);
      open.made = true;
    }
    if (open.array) {
      for (int i = open.waiting; i > 0; --i) lua_rawseti(L, open.base, open.count + i);
    } else {
      // In order, so that the last of equal keys wins.
      for (int i = 1; i <= 2 * open.waiting; i += 2) {
        lua_pushvalue(L, open.base + i);
        lua_pushvalue(L, open.base + i + 1);
        lua_rawset(L, open.base);
      }
    }
    lua_settop(L, open.base);
    open.count += open.waiting;
    open.waiting = 0;
  }

  lua_State* L;
  int _objectMeta, _arrayMeta;
  std::vector<Open> _open;
};

// Everything made while decoding stays reachable until it is done, so the collector would only mark it over and over.
class CollectorPause {
 public:
  explicit CollectorPause(lua_State* L) : L(L), _running(lua_gc(L, LUA_GCISRUNNING) == 1) {
    if (_running) lua_gc(L, LUA_GCSTOP);
  }
  ~CollectorPause() {
    if (_running) lua_gc(L, LUA_GCRESTART);
  }

 private:
  lua_State* L;
  bool _running;
};

// Leaves the value or nil and the message, and gives their count.
template <class Parse>
int Decode(lua_State* L, std::string_view text, const Parse& parse) {
  const CollectorPause pause(L);
  luaL_getmetatable(L, json::kObjectMeta);
  luaL_getmetatable(L, json::kArrayMeta);
  const int top = lua_gettop(L);
  Builder builder(L, top - 1, top);
  if (const rapidjson::ParseResult result = parse(builder); !result) {
    lua_settop(L, top);
    lua_pushnil(L);
    json::PushParseError(L, result, text);
    return 2;
  }
  return 1;
}

int DecodeText(lua_State* L, std::string_view text) {
  return Decode(L, text, [&](Builder& builder) { return json::Parse(text, builder); });
}

// Writes the value at 1 into `text`. Text that cannot be held is "not enough memory", as for documents.
void Encode(lua_State* L, const Options& options, Text& text) {
  try {
    Encoder(L, options, text).Run(1);
  } catch (const std::bad_alloc&) {
    throw Error("not enough memory");
  }
}

int EncodeValue(lua_State* L) {
  if (lua_isnone(L, 1)) luaL_error(L, "unsupported value type : no value");
  const Options options = ReadOptions(L, 2);
  lua_settop(L, 2);
  TextLease text;
  Encode(L, options, *text);
  script::PushString(L, (*text).View());
  return 1;
}

int DecodeValue(lua_State* L) {
  std::string held;
  std::string_view text;
  switch (script::ReadBytes(L, 1, false, IsModuleHandle, held, text)) {
    case script::BytesProblem::None:
      return DecodeText(L, text);
    case script::BytesProblem::NotBytes:
      return luaL_argerror(L, 1, "required string or lightuserdata (points to a memory of a string)");
    case script::BytesProblem::NotData:
      // A handle: a pointer, but to no text.
      lua_pushnil(L);
      lua_pushliteral(L, "The pointer points at no text.");
      return 2;
    case script::BytesProblem::LightUserdata:
      // `null`, a handle of "sproto.core", or any other address: none is known to hold text.
      lua_pushnil(L);
      lua_pushliteral(L, "A light userdata is never text.");
      return 2;
    case script::BytesProblem::NegativeSize:
      return luaL_argerror(L, 2, "the length must not be negative");
    case script::BytesProblem::PastTheEnd:
      return luaL_argerror(L, 2, "the length must be within the buffer");
  }
  return 0;
}

// A mark at the start gives UTF-8, or UTF-16 or UTF-32 of either order, and without one zero bytes among the first
// four tell them apart. The other forms are read as they are, as UTF-8.
int Load(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  std::string bytes;
  if (!json::ReadWholeFile(name, bytes)) luaL_error(L, "error while open file: %s", name);
  rapidjson::MemoryStream stream(bytes.data(), bytes.size());
  rapidjson::AutoUTFInputStream<unsigned, rapidjson::MemoryStream> input(stream);
  if (input.GetType() == rapidjson::kUTF8) {
    return Decode(L, bytes, [&](Builder& builder) { return json::ParseAfterMark(bytes, builder); });
  }
  return Decode(L, {}, [&](Builder& builder) {
    rapidjson::GenericReader<rapidjson::AutoUTF<unsigned>, rapidjson::UTF8<>, json::CheckedAllocator> reader;
    return json::ParseStream(reader, input, builder);
  });
}

// Encodes before the file is touched, so that a value that cannot be written leaves the file as it was.
int Dump(lua_State* L) {
  const Options options = ReadOptions(L, 3);
  const char* name = luaL_checkstring(L, 2);
  lua_settop(L, 3);
  TextLease text;
  Encode(L, options, *text);
  json::WriteWholeFile(L, name, (*text).View());
  return 0;
}

// A table already marked by one of the shared metatables gets the other one: changing the shared one would change
// every table that has it.
template <const char* const& meta, const char* const& kind, const char* const& other>
int Mark(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_newtable(L);
    luaL_setmetatable(L, meta);
    return 1;
  }
  luaL_argcheck(L, lua_istable(L, 1), 1, "optional table excepted");
  lua_settop(L, 1);
  if (!lua_getmetatable(L, 1)) {
    luaL_setmetatable(L, meta);
    return 1;
  }
  luaL_getmetatable(L, meta);
  luaL_getmetatable(L, other);
  if (lua_rawequal(L, 2, 3) || lua_rawequal(L, 2, 4)) {
    lua_settop(L, 1);
    luaL_setmetatable(L, meta);
    return 1;
  }
  lua_pushstring(L, kind);
  lua_setfield(L, 2, "__jsontype");
  lua_settop(L, 1);
  return 1;
}

void NewTableMeta(lua_State* L, const char* name, const char* kind) {
  luaL_newmetatable(L, name);
  lua_pushstring(L, kind);
  lua_setfield(L, -2, "__jsontype");
  lua_pop(L, 1);
}

}  // namespace

int OpenJsonModule(lua_State* L) {
  NewTableMeta(L, json::kObjectMeta, json::kObjectKind);
  NewTableMeta(L, json::kArrayMeta, json::kArrayKind);
  const luaL_Reg functions[] = {{"encode", script::Guarded<EncodeValue>},
                                {"decode", script::Guarded<DecodeValue>},
                                {"load", script::Guarded<Load>},
                                {"dump", script::Guarded<Dump>},
                                {"object", Mark<json::kObjectMeta, json::kObjectKind, json::kArrayMeta>},
                                {"array", Mark<json::kArrayMeta, json::kArrayKind, json::kObjectMeta>},
                                {}};
  luaL_newlib(L, functions);
  PushNull(L);
  lua_setfield(L, -2, "null");
  lua_pushliteral(L, "rapidjson");
  lua_setfield(L, -2, "_NAME");
  lua_pushliteral(L, "0.7.2");
  lua_setfield(L, -2, "_VERSION");
  json::AddDocuments(L);
  return 1;
}

}  // namespace quorlen
