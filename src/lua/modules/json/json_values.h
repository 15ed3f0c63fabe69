#pragma once

// What the two halves of "rapidjson" share: the names scripts see, the limits, and the grammar.

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "lua/modules/json/json_memory.h"
#include "lua/modules/shared/module_handles.h"
#include "platform/base/json_library.h"

namespace quorlen::json {

inline constexpr const char* kObjectMeta = "json.object";
inline constexpr const char* kArrayMeta = "json.array";
// The `__jsontype` of each.
inline constexpr const char* kObjectKind = "object";
inline constexpr const char* kArrayKind = "array";

// Deeper text is refused, so that nothing built from it can exhaust a stack.
inline constexpr int kMaxParseDepth = 1024;
// Tables nested deeper than this are refused when a document is made from them.
inline constexpr int kMaxTableDepth = 1024;
// A document, or a schema, holds no more levels than this, so that writing and walking it may recurse. Encoding stops
// there too, whatever `max_depth` allows, as pretty text grows with the square of the depth.
inline constexpr int kMaxDocumentDepth = 2048;
// Longer files are not read.
inline constexpr size_t kMaxFileBytes = size_t{1} << 28;

// The digits of escapes, `\u00XX` in strings and `%XX` in pointers.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// JSON's null. Scripts compare it by value.
inline void PushNull(lua_State* L) { lua_pushlightuserdata(L, nullptr); }
inline bool IsNull(lua_State* L, int index) {
  return lua_islightuserdata(L, index) && lua_touserdata(L, index) == nullptr;
}

// Whether a float is written as an integer: it is whole and within int64. 2^63 itself lies outside.
inline bool IsWholeInt64(double value) { return std::floor(value) == value && value >= -0x1p63 && value < 0x1p63; }

// Whether the table at `table` is written as an array: by its metatable's `__jsontype`, else by having a length,
// else, when it is empty, by `emptyAsArray`.
bool IsArray(lua_State* L, int table, bool emptyAsArray);

// Whether a number's text, which the reader has checked, stands for more than the largest double rather than less than
// the smallest: by the place of its first significant digit and its exponent.
bool AboveDoubles(std::string_view number);

// Hands events on to `handler`, with the numbers that the reader passes as text read here: an integer that fits in 64
// bits as the reader would give it, any other number as the double nearest to it, and a number too large for a double
// stops the parse. The reader itself refuses one whose exponent alone is too large (1e309).
template <class Handler>
class FiniteNumbers : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FiniteNumbers<Handler>> {
 public:
  explicit FiniteNumbers(Handler& handler) : _handler(handler) {}
  bool Null() { return _handler.Null(); }
  bool Bool(bool value) { return _handler.Bool(value); }
  bool RawNumber(const char* text, rapidjson::SizeType size, bool) {
    const char* const end = text + size;
    if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
      if (text[0] == '-') {
        int64_t value = 0;
        if (std::from_chars(text, end, value).ec == std::errc()) {
          return value >= INT32_MIN ? _handler.Int(static_cast<int>(value)) : _handler.Int64(value);
        }
      } else if (uint64_t value = 0; std::from_chars(text, end, value).ec == std::errc()) {
        return value <= UINT32_MAX ? _handler.Uint(static_cast<unsigned>(value)) : _handler.Uint64(value);
      }
    }
    double value = 0.0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
      if (AboveDoubles({text, size})) return (_infinite = true), false;
      value = text[0] == '-' ? -0.0 : 0.0;
    }
    return _handler.Double(value);
  }
  bool String(const char* text, rapidjson::SizeType size, bool copy) { return _handler.String(text, size, copy); }
  bool Key(const char* text, rapidjson::SizeType size, bool copy) { return _handler.Key(text, size, copy); }
  bool StartObject() { return _handler.StartObject(); }
  bool StartArray() { return _handler.StartArray(); }
  bool EndObject(rapidjson::SizeType count) { return _handler.EndObject(count); }
  bool EndArray(rapidjson::SizeType count) { return _handler.EndArray(count); }

  bool Infinite() const { return _infinite; }

 private:
  Handler& _handler;
  bool _infinite = false;
};

// Passes the events of a stream to `handler` without recursion. Where a value should start, that parser calls a closing
// bracket, a comma or a colon an empty document; it is an invalid value. A number too large for a double is the
// reader's own error for one, at the number's start where `text` is the stream's text, else at its end.
template <class Reader, class Stream, class Handler>
rapidjson::ParseResult ParseStream(Reader& reader, Stream& stream, Handler& handler, std::string_view text = {}) {
  FiniteNumbers<Handler> finite(handler);
  rapidjson::ParseResult result =
      reader.template Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(stream, finite);
  if (result.Code() == rapidjson::kParseErrorDocumentEmpty && stream.Peek() != '\0') {
    result.Set(rapidjson::kParseErrorValueInvalid, result.Offset());
  } else if (result.Code() == rapidjson::kParseErrorTermination && finite.Infinite()) {
    size_t start = std::min(result.Offset(), text.size());
    while (start > 0 && std::string_view("0123456789+-.eE").find(text[start - 1]) != std::string_view::npos) --start;
    result.Set(rapidjson::kParseErrorNumberTooBig, text.empty() ? result.Offset() : start);
  }
  return result;
}

// The same for a text. A zero byte ends it.
template <class Handler>
rapidjson::ParseResult Parse(std::string_view text, Handler& handler) {
  rapidjson::MemoryStream stream(text.data(), text.size());
  rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CheckedAllocator> reader;
  return ParseStream(reader, stream, handler, text);
}

// The same after a leading UTF-8 byte-order mark, with offsets that still count from the start of `text`.
template <class Handler>
rapidjson::ParseResult ParseAfterMark(std::string_view text, Handler& handler) {
  const size_t mark = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  rapidjson::ParseResult result = Parse(text.substr(mark), handler);
  if (result.IsError()) result.Set(result.Code(), result.Offset() + mark);
  return result;
}

// "MESSAGE (OFFSET)", or with `at`, "MESSAGE (at Offset OFFSET)". A control character in a string is an encoding
// error, as the library's later releases say, and not an escape.
inline void PushParseError(lua_State* L, const rapidjson::ParseResult& result, std::string_view text, bool at = false) {
  rapidjson::ParseErrorCode code = result.Code();
  const size_t offset = result.Offset();
  if (code == rapidjson::kParseErrorStringEscapeInvalid && offset < text.size() && text[offset] != '\\') {
    code = rapidjson::kParseErrorStringInvalidEncoding;
  }
  lua_pushfstring(L, at ? "%s (at Offset %I)" : "%s (%I)", rapidjson::GetParseError_En(code),
                  static_cast<lua_Integer>(offset));
}

// The bytes of a regular file no longer than `kMaxFileBytes`, or false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& bytes);
// Replaces the file in one step, or raises "error while open file: PATH" and leaves it as it was. Its folder must be
// there already.
void WriteWholeFile(lua_State* L, const char* path, std::string_view bytes);

// Adds `Document`, `SchemaDocument` and `SchemaValidator` to the module table on top.
void AddDocuments(lua_State* L);

}  // namespace quorlen::json
