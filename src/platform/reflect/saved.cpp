/*
 * Reads the leaf values of saved data: bounded integers, floats, enums, colours and the math
 * types. `saved::Load` picks a function here by the field's C++ type, and the array forms go
 * through `LoadFloats`, which checks the length. A value of the wrong shape or range raises a
 * `FormatError`, to which the callers' `At` adds the place.
 */
#include "platform/reflect/saved.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/script/value.h"

namespace quorlen::saved {
namespace {

// `count` is at most 4. Components past it stay 0.
Vector4 LoadFloats(const Json& json, size_t count) {
  const Json::Array& numbers = json.AsArray();
  if (numbers.size() != count) throw FormatError(fmt::format("expected {} numbers, found {}", count, numbers.size()));
  Vector4 floats(0);
  for (size_t i = 0; i < count; ++i) floats[static_cast<int>(i)] = LoadFloat(numbers[i]);
  return floats;
}

Color ParseColor(const std::string& text) {
  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  const bool shaped = text.starts_with('#') && (text.size() == 7 || text.size() == 9);
  // The length is tested first, so at most eight digits reach the 32 bits. Parsing must stop
  // exactly at the end, which rejects "#12345G".
  if (!shaped || std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
    throw FormatError(fmt::format("\"{}\" is not a colour", text));
  }
  // Six digits move up to make room for a full alpha: "#FF8000" becomes 0xFF8000FF, so both
  // lengths share the shifts below.
  if (text.size() == 7) bits = bits << 8 | 0xFF;
  const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

int64_t LoadInteger(const Json& json, int64_t lowest, int64_t highest) {
  const int64_t value = json.AsInteger();
  if (value < lowest || value > highest) {
    throw FormatError(fmt::format("{} is not between {} and {}", value, lowest, highest));
  }
  return value;
}

float LoadFloat(const Json& json) {
  const double value = json.AsReal();
  // Tested before the cast, because converting a double beyond float's range is undefined.
  if (std::abs(value) > std::numeric_limits<float>::max()) throw FormatError(fmt::format("{} is too large", value));
  return static_cast<float>(value);
}

int64_t LoadEnum(const Json& json, const TypeInfo& type) {
  // Flags combine, so a number such as 1 | 4 = 5 is accepted though no member has that value. A
  // name still has to match one member.
  if (type.isFlags && json.Is(Json::Kind::Integer)) return LoadInteger(json, INT_MIN, INT_MAX);
  for (const auto& member : type.members) {
    // Dereferenced untested: each member of an enum type must hold an integer constant, as
    // `AddEnum` gives it.
    const int64_t value = *member->constant->If<int64_t>();
    if (json.Is(Json::Kind::Integer) ? json.AsInteger() == value : json.AsText() == member->name) return value;
  }
  throw FormatError(fmt::format("{} is not a value of {}", json.Dump(), type.name));
}

void LoadMathValue(const Json& json, Vector2& value) { value = Vector2(LoadFloats(json, 2)); }

void LoadMathValue(const Json& json, Vector3& value) { value = Vector3(LoadFloats(json, 3)); }

void LoadMathValue(const Json& json, Vector4& value) { value = LoadFloats(json, 4); }

void LoadMathValue(const Json& json, Quaternion& value) {
  const bool euler = json.AsArray().size() == 3;
  const Vector4 v = LoadFloats(json, euler ? 3 : 4);
  // Files list x, y, z, w, but the constructor takes w first.
  value = euler ? FromEuler(Vector3(v)) : Quaternion(v.w, v.x, v.y, v.z);
}

void LoadMathValue(const Json& json, Color& value) {
  if (json.Is(Json::Kind::Text)) return void(value = ParseColor(json.AsText()));
  const bool opaque = json.AsArray().size() == 3;
  const Vector4 v = LoadFloats(json, opaque ? 3 : 4);
  // With three numbers `v.w` is the 0 that `LoadFloats` filled in, which would make the colour
  // transparent.
  value = {v.x, v.y, v.z, opaque ? 1 : v.w};
}

void LoadMathValue(const Json& json, Rect& value) {
  const Vector4 v = LoadFloats(json, 4);
  value = {v.x, v.y, v.z, v.w};
}

}  // namespace quorlen::saved
