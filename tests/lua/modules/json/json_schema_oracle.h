#pragma once

// The JSON library's own schema validator, as the judge that ours is compared with: `require "schema_oracle"` gives a
// function of a `SchemaDocument` and a `Document` that returns the library's verdict in the words of `validate` (true,
// or false and its text), or nothing where the library cannot be trusted with the two:
// - a pattern beyond what its regular expressions match soundly (counted repetitions, repeated groups, doubled
//   quantifiers), one that its dialect reads otherwise than ECMA-262 (`^` or `$` where they do not stand first and
//   last), one that it cannot read and drops (the empty pattern, `\d`, `(?:`), or any pattern where the document holds
//   bytes beyond ASCII or a zero byte;
// - an object with a name twice, which its hashes cancel out;
// - a validation whose state grows past 256 MiB, or that its checks refuse.
// It is given the schema as compiled, where `additionalProperties: false` beside `patternProperties` stands in for a
// schema that nothing passes, as the library would otherwise break its state.

#include <lauxlib.h>
#include <lua.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <unordered_set>

#include "lua/host/lua_service.h"
#include "lua/modules/json/json_dom.h"
#include "lua/modules/json/json_pattern_oracle.h"
#include "lua/modules/json/json_validator.h"
#include "platform/base/errors.h"
#include "platform/base/json_library.h"

namespace quorlen::json::oracle {

constexpr int64_t kMaxBytes = int64_t{256} << 20;

class CountedAllocator {
 public:
  static const bool kNeedFree = true;
  CountedAllocator() = default;
  explicit CountedAllocator(std::atomic<int64_t>* held) : _held(held) {}
  void* Malloc(size_t size) {
    if (size == 0) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) throw std::bad_alloc();
    *header = {size, _held};
    if (_held) *_held += static_cast<int64_t>(size);
    return header + 1;
  }
  void* Realloc(void* original, size_t, size_t size) {
    void* moved = Malloc(size);
    if (original) {
      std::memcpy(moved, original, std::min(size, (static_cast<Header*>(original) - 1)->size));
      Free(original);
    }
    return moved;
  }
  static void Free(void* pointer) {
    if (!pointer) return;
    Header* header = static_cast<Header*>(pointer) - 1;
    if (header->held) *header->held -= static_cast<int64_t>(header->size);
    std::free(header);
  }

 private:
  struct alignas(std::max_align_t) Header {
    size_t size;
    std::atomic<int64_t>* held;
  };
  std::atomic<int64_t>* _held = nullptr;
};

using LibrarySchema = rapidjson::GenericSchemaDocument<DomValue>;
using LibraryValidator =
    rapidjson::GenericSchemaValidator<LibrarySchema, rapidjson::BaseReaderHandler<rapidjson::UTF8<>>, CountedAllocator>;

// Hands a document's events to the library's validator while its state stays within bounds.
template <class Validator>
class Bounded : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Bounded<Validator>> {
 public:
  Bounded(Validator& validator, const std::atomic<int64_t>& held) : _validator(validator), _held(held) {}
  bool Null() { return Within(_validator.Null()); }
  bool Bool(bool value) { return Within(_validator.Bool(value)); }
  bool Int(int value) { return Within(_validator.Int(value)); }
  bool Uint(unsigned value) { return Within(_validator.Uint(value)); }
  bool Int64(int64_t value) { return Within(_validator.Int64(value)); }
  bool Uint64(uint64_t value) { return Within(_validator.Uint64(value)); }
  bool Double(double value) { return Within(_validator.Double(value)); }
  bool String(const char* text, rapidjson::SizeType size, bool copy) {
    return Within(_validator.String(text, size, copy));
  }
  bool Key(const char* text, rapidjson::SizeType size, bool copy) { return Within(_validator.Key(text, size, copy)); }
  bool StartObject() { return Within(_validator.StartObject()); }
  bool StartArray() { return Within(_validator.StartArray()); }
  bool EndObject(rapidjson::SizeType count) { return Within(_validator.EndObject(count)); }
  bool EndArray(rapidjson::SizeType count) { return Within(_validator.EndArray(count)); }
  bool exceeded = false;

 private:
  bool Within(bool going) {
    exceeded = _held > kMaxBytes;
    return going && !exceeded;
  }
  Validator& _validator;
  const std::atomic<int64_t>& _held;
};

// Whether the library's regular expressions match `pattern` as ours do, and quickly. What it cannot read, it drops.
inline bool PlainPattern(std::string_view pattern) {
  if (!json_pattern_oracle::LibraryReadsAlike(pattern)) return false;
  bool quantified = false, closed = false;
  for (const char c : pattern) {
    const bool quantifier = c == '*' || c == '+' || c == '?';
    if (c == '{' || (quantifier && (quantified || closed))) return false;
    quantified = quantifier, closed = c == ')';
  }
  return pattern.size() <= 64;
}

struct Scan {
  bool patterns = false, plain = true, duplicates = false, wide = false;

  void Schema(const DomValue& value) {
    Walk(value, [&](const DomValue& object) {
      for (const auto& member : object.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (name == "pattern" && member.value.IsString()) Pattern(member.value);
        if (name == "patternProperties" && member.value.IsObject()) {
          for (const auto& property : member.value.GetObject()) Pattern(property.name);
        }
      }
    });
  }
  void Document(const DomValue& value) {
    Walk(value, [&](const DomValue&) {});
  }

 private:
  void Pattern(const DomValue& text) {
    patterns = true;
    plain = plain && PlainPattern({text.GetString(), text.GetStringLength()});
  }
  void Text(const DomValue& text) {
    for (const unsigned char c : std::string_view(text.GetString(), text.GetStringLength()))
      wide = wide || c == 0 || c > 127;
  }
  template <class Visit>
  void Walk(const DomValue& value, const Visit& visit) {
    if (value.IsString()) Text(value);
    if (value.IsArray()) {
      for (const DomValue& item : value.GetArray()) Walk(item, visit);
    }
    if (!value.IsObject()) return;
    visit(value);
    std::unordered_set<std::string_view> names;
    for (const auto& member : value.GetObject()) {
      Text(member.name);
      duplicates = !names.emplace(member.name.GetString(), member.name.GetStringLength()).second || duplicates;
      Walk(member.value, visit);
    }
  }
};

// The library's stand-in for `additionalProperties: false` beside patterns, and the schemas that stand so.
inline void Close(DomValue& value, std::unordered_set<const DomValue*>& closed) {
  if (value.IsArray()) {
    for (DomValue& item : value.GetArray()) Close(item, closed);
  }
  if (!value.IsObject()) return;
  const auto additional = value.FindMember("additionalProperties");
  if (value.HasMember("patternProperties") && additional != value.MemberEnd() && additional->value.IsFalse()) {
    additional->value.SetObject().AddMember("not", DomValue(rapidjson::kObjectType), allocator);
    closed.insert(&additional->value);
  }
  for (auto& member : value.GetObject()) {
    if (std::string_view(member.name.GetString()) != "enum") Close(member.value, closed);
  }
}

// Pushes the verdict, or nothing.
inline int Judge(lua_State* L) {
  const Dom& compiled = SchemaSourceAt(L, 1);
  const Dom& document = DocumentAt(L, 2);
  Scan scan;
  scan.Schema(compiled);
  scan.Document(document);
  if (scan.duplicates || (scan.patterns && (!scan.plain || scan.wide))) return 0;
  Dom source;
  source.CopyFrom(compiled, allocator);
  std::unordered_set<const DomValue*> closed;
  Close(source, closed);
  try {
    const LibrarySchema schema(source);
    std::atomic<int64_t> held = 0;
    CountedAllocator counted(&held);
    LibraryValidator validator(schema, &counted);
    Bounded bounded(validator, held);
    document.Accept(bounded);
    if (bounded.exceeded) return 0;
    if (validator.IsValid()) return lua_pushboolean(L, true), 1;
    std::string pointer = "#";
    const auto place = validator.GetInvalidDocumentPointer();
    for (const auto& token : std::span(place.GetTokens(), place.GetTokenCount())) {
      pointer += '/';
      AppendFragmentToken(pointer, {token.name, token.length});
    }
    std::string keyword = validator.GetInvalidSchemaKeyword();
    if (closed.contains(validator.GetInvalidSchemaPointer().Get(source))) keyword = "additionalProperties";
    lua_pushboolean(L, false);
    lua_pushfstring(L, "invalid \"%s\" in document at pointer \"%s\"", keyword.c_str(), pointer.c_str());
    return 2;
  } catch (const Error&) {
    return 0;
  }
}

inline void AddOracle() {
  LuaService::Vm().AddModule("schema_oracle", [](lua_State* L) {
    lua_pushcfunction(L, Judge);
    return 1;
  });
}

}  // namespace quorlen::json::oracle
