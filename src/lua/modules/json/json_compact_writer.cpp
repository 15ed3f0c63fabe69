/*
 * Walks a value recursively and appends its text to a `Sink`, a growing buffer that each thread
 * reuses. `WriteCompact` restarts the sink, lets `Write` fill it and returns a view of its memory.
 * A number that JSON cannot hold makes `Write` return false through all levels, and the partial
 * text is dropped at the next start.
 */
#include "lua/modules/json/json_compact_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace quorlen::json {
namespace {

// What follows a backslash for each byte that needs an escape: "u" for `\u00XX`.
constexpr auto kEscapes = [] {
  // Zero means that the byte is copied as it is, which holds for those from 0x80 up, so UTF-8
  // passes through unchanged.
  std::array<char, 256> escapes{};
  for (int c = 0; c < 0x20; ++c) escapes[c] = 'u';
  // After the loop, because these short forms replace its 'u'.
  escapes['\b'] = 'b', escapes['\t'] = 't', escapes['\n'] = 'n', escapes['\f'] = 'f', escapes['\r'] = 'r';
  escapes['"'] = '"', escapes['\\'] = '\\';
  return escapes;
}();

// Room larger than this is given back once the text is taken.
constexpr size_t kKeptBytes = size_t{16} << 20;

class Sink {
 public:
  // Room for `size` more bytes, to be written at the pointer given and then counted with `Wrote`.
  char* Room(size_t size) {
    if (_used + size > _capacity) Grow(_used + size);
    return _bytes.get() + _used;
  }
  // `end` must lie in the room last given, since a later `Room` may move the buffer.
  void Wrote(char* end) { _used = end - _bytes.get(); }
  void Put(char c) { *Room(1) = c, ++_used; }
  void Put(std::string_view text) { std::memcpy(Room(text.size()), text.data(), text.size()), _used += text.size(); }
  void Start() {
    // Done when the next text starts, because the view given out before still points into this
    // buffer.
    if (_capacity > kKeptBytes) _bytes.reset(), _capacity = 0;
    _used = 0;
  }
  std::string_view Text() const { return {_bytes.get(), _used}; }

 private:
  void Grow(size_t least) {
    // From 4096 bytes, a need of 5000 gives 8192 and a need of 10000 gives 10000. Doubling keeps
    // many small appends from copying the text each time.
    const size_t capacity = std::max({least, _capacity * 2, size_t{4096}});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (_used) std::memcpy(bytes.get(), _bytes.get(), _used);
    _bytes = std::move(bytes), _capacity = capacity;
  }

  std::unique_ptr<char[]> _bytes;
  size_t _used = 0, _capacity = 0;
};

void WriteString(Sink& sink, const char* text, size_t length) {
  // The worst case, two quotes and six characters for each byte, so the loop needs no further
  // checks of room.
  char* at = sink.Room(2 + length * 6);
  *at++ = '"';
  const char* const end = text + length;
  while (text < end) {
    const char* run = text;
    while (text < end && !kEscapes[static_cast<unsigned char>(*text)]) ++text;
    std::memcpy(at, run, text - run);
    at += text - run;
    if (text == end) break;
    const unsigned char c = *text++;
    *at++ = '\\';
    *at++ = kEscapes[c];
    if (kEscapes[c] == 'u') *at++ = '0', *at++ = '0', *at++ = kHexDigits[c >> 4], *at++ = kHexDigits[c & 15];
  }
  *at++ = '"';
  sink.Wrote(at);
}

bool Write(Sink& sink, const DomValue& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      sink.Put("null");
      return true;
    case rapidjson::kFalseType:
      sink.Put("false");
      return true;
    case rapidjson::kTrueType:
      sink.Put("true");
      return true;
    case rapidjson::kStringType:
      WriteString(sink, value.GetString(), value.GetStringLength());
      return true;
    case rapidjson::kNumberType: {
      // Taken once for all three forms; a 64-bit integer needs at most 20 characters of it.
      char* at = sink.Room(25);
      if (value.IsDouble()) {
        if (!std::isfinite(value.GetDouble())) return false;
        sink.Wrote(rapidjson::internal::dtoa(value.GetDouble(), at));
      } else if (value.IsInt64()) {
        sink.Wrote(rapidjson::internal::i64toa(value.GetInt64(), at));
      } else {
        // What is left are integers above the signed 64-bit range.
        sink.Wrote(rapidjson::internal::u64toa(value.GetUint64(), at));
      }
      return true;
    }
    case rapidjson::kArrayType: {
      sink.Put('[');
      bool first = true;
      for (const DomValue& item : value.GetArray()) {
        if (!first) sink.Put(',');
        first = false;
        if (!Write(sink, item)) return false;
      }
      sink.Put(']');
      return true;
    }
    case rapidjson::kObjectType: {
      sink.Put('{');
      bool first = true;
      for (const auto& member : value.GetObject()) {
        if (!first) sink.Put(',');
        first = false;
        WriteString(sink, member.name.GetString(), member.name.GetStringLength());
        sink.Put(':');
        if (!Write(sink, member.value)) return false;
      }
      sink.Put('}');
      return true;
    }
  }
  return true;
}

}  // namespace

bool WriteCompact(const DomValue& value, std::string_view& text) {
  thread_local Sink sink;
  sink.Start();
  // On failure `text` is left as the caller had it.
  if (!Write(sink, value)) return false;
  text = sink.Text();
  return true;
}

}  // namespace quorlen::json
