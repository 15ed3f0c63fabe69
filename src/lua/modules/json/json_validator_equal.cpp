#include "lua/modules/json/json_validator_equal.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <vector>

namespace quorlen::json {
namespace {

uint64_t Mix(uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9;
  value ^= value >> 27;
  value *= 0x94d049bb133111eb;
  return value ^ (value >> 31);
}

uint64_t Combine(uint64_t seed, uint64_t value) { return Mix(seed ^ (value + 0x9e3779b97f4a7c15 + (seed << 6))); }

// A number as two words: its whole part as an integer, where it has one within 64 bits, and its bits as a double.
// Integers held as such keep all their digits; floats differ by their bits.
struct NumberKey {
  uint64_t whole, bits;
  bool operator==(const NumberKey&) const = default;
};

NumberKey KeyOf(const DomValue& number) {
  if (!number.IsDouble()) {
    const uint64_t whole = number.IsInt64() ? static_cast<uint64_t>(number.GetInt64()) : number.GetUint64();
    return {whole, std::bit_cast<uint64_t>(number.GetDouble())};
  }
  const double d = number.GetDouble();
  uint64_t whole = 0;
  if (d < 0 && d >= -0x1p63) {
    whole = static_cast<uint64_t>(static_cast<int64_t>(d));
  } else if (d >= 0 && d < 0x1p64) {
    whole = static_cast<uint64_t>(d);
  }
  return {whole, std::bit_cast<uint64_t>(d)};
}

std::string_view Text(const DomValue& value) { return {value.GetString(), value.GetStringLength()}; }

// The members of an object in an order that does not depend on how they were written.
std::vector<const DomValue::Member*> Sorted(const DomValue& object) {
  std::vector<std::pair<uint64_t, const DomValue::Member*>> keyed;
  keyed.reserve(object.MemberCount());
  for (const auto& member : object.GetObject()) keyed.emplace_back(CanonicalHash(member.value), &member);
  std::ranges::sort(keyed, [](const auto& a, const auto& b) {
    const std::string_view x = Text(a.second->name), y = Text(b.second->name);
    return x != y ? x < y : a.first < b.first;
  });
  std::vector<const DomValue::Member*> members;
  members.reserve(keyed.size());
  for (const auto& [hash, member] : keyed) members.push_back(member);
  return members;
}

}  // namespace

uint64_t CanonicalHash(const DomValue& value) {
  switch (value.GetType()) {
    case rapidjson::kNumberType: {
      const NumberKey key = KeyOf(value);
      return Combine(Mix(key.whole), key.bits);
    }
    case rapidjson::kStringType:
      return Combine(rapidjson::kStringType, std::hash<std::string_view>()(Text(value)));
    case rapidjson::kArrayType: {
      uint64_t hash = Mix(rapidjson::kArrayType);
      for (const DomValue& item : value.GetArray()) hash = Combine(hash, CanonicalHash(item));
      return hash;
    }
    case rapidjson::kObjectType: {
      // A sum, as the order of members does not count.
      uint64_t hash = Mix(rapidjson::kObjectType);
      for (const auto& member : value.GetObject()) {
        hash += Combine(std::hash<std::string_view>()(Text(member.name)), CanonicalHash(member.value));
      }
      return hash;
    }
    default:
      return Mix(value.GetType() + 1);
  }
}

bool CanonicallyEqual(const DomValue& a, const DomValue& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case rapidjson::kNumberType:
      return KeyOf(a) == KeyOf(b);
    case rapidjson::kStringType:
      return Text(a) == Text(b);
    case rapidjson::kArrayType:
      return a.Size() == b.Size() && std::ranges::equal(a.GetArray(), b.GetArray(), CanonicallyEqual);
    case rapidjson::kObjectType: {
      if (a.MemberCount() != b.MemberCount()) return false;
      const auto x = Sorted(a), y = Sorted(b);
      return std::ranges::equal(x, y, [](const DomValue::Member* m, const DomValue::Member* n) {
        return Text(m->name) == Text(n->name) && CanonicallyEqual(m->value, n->value);
      });
    }
    default:
      return true;
  }
}

}  // namespace quorlen::json
