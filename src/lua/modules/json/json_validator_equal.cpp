#include "lua/modules/json/json_validator_equal.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/base/errors.h"

namespace quorlen::json {
namespace {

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

}  // namespace

const CanonicalHasher::Key& CanonicalHasher::ProcessKey() {
  static_assert(crypto_shorthash_KEYBYTES == sizeof(Key) && crypto_shorthash_BYTES == sizeof(uint64_t));
  static const Key key = [] {
    Key chosen{};
    if (sodium_init() < 0) throw Error("no random key for hashing");
    randombytes_buf(chosen.data(), chosen.size());
    return chosen;
  }();
  return key;
}

uint64_t CanonicalHasher::Keyed(const void* bytes, size_t size) const {
  uint64_t hash = 0;
  crypto_shorthash(reinterpret_cast<unsigned char*>(&hash), static_cast<const unsigned char*>(bytes), size,
                   _key.data());
  return hash;
}

uint64_t CanonicalHasher::Hash(const DomValue& value) {
  const bool content = value.IsArray() ? !value.Empty() : value.IsObject() && !value.ObjectEmpty();
  if (content) {
    if (const auto kept = _kept.find(&value); kept != _kept.end()) return kept->second;
  }
  ++_hashed;
  // A value hashes a word of its kind with its content, so that kinds stay apart; a string, its bytes alone.
  const uint64_t kind = value.GetType();
  if (value.IsString()) return Keyed(value.GetString(), value.GetStringLength());
  if (value.IsNumber()) {
    const NumberKey key = KeyOf(value);
    return KeyedWords(std::array{kind, key.whole, key.bits});
  }
  if (!content) return KeyedWords(std::array{kind});
  const uint64_t hash = value.IsArray() ? HashArray(value) : HashObject(value);
  _kept.emplace(&value, hash);
  return hash;
}

uint64_t CanonicalHasher::HashArray(const DomValue& array) {
  const size_t start = _words.size();
  _words.push_back(rapidjson::kArrayType);
  for (const DomValue& item : array.GetArray()) {
    _words.push_back(Hash(item));
  }
  const uint64_t all = KeyedWords(std::span(_words).subspan(start));
  _words.resize(start);
  return all;
}

// Each member hashes its name with its value's hash; the object hashes those in order of their hashes, so that the
// order of members does not count.
uint64_t CanonicalHasher::HashObject(const DomValue& object) {
  const size_t start = _words.size();
  _words.push_back(rapidjson::kObjectType);
  for (const auto& member : object.GetObject()) {
    const uint64_t valueHash = Hash(member.value);
    _bytes.assign(reinterpret_cast<const char*>(&valueHash), sizeof valueHash).append(Text(member.name));
    _words.push_back(Keyed(_bytes.data(), _bytes.size()));
  }
  std::sort(_words.begin() + static_cast<ptrdiff_t>(start) + 1, _words.end());
  const uint64_t all = KeyedWords(std::span(_words).subspan(start));
  _words.resize(start);
  return all;
}

bool CanonicalHasher::Equal(const DomValue& a, const DomValue& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case rapidjson::kNumberType:
      return KeyOf(a) == KeyOf(b);
    case rapidjson::kStringType:
      return Text(a) == Text(b);
    case rapidjson::kArrayType:
      return a.Size() == b.Size() &&
             std::ranges::equal(a.GetArray(), b.GetArray(),
                                [&](const DomValue& x, const DomValue& y) { return Equal(x, y); });
    case rapidjson::kObjectType: {
      if (a.MemberCount() != b.MemberCount()) return false;
      // Both in order of their names, and members of one name in order of their values' hashes.
      const auto sorted = [&](const DomValue& object) {
        std::vector<const DomValue::Member*> members;
        members.reserve(object.MemberCount());
        for (const auto& member : object.GetObject()) members.push_back(&member);
        std::ranges::sort(members, [&](const DomValue::Member* m, const DomValue::Member* n) {
          const std::string_view x = Text(m->name), y = Text(n->name);
          return x != y ? x < y : Hash(m->value) < Hash(n->value);
        });
        return members;
      };
      const auto x = sorted(a), y = sorted(b);
      return std::ranges::equal(x, y, [&](const DomValue::Member* m, const DomValue::Member* n) {
        return Text(m->name) == Text(n->name) && Equal(m->value, n->value);
      });
    }
    default:
      return true;
  }
}

}  // namespace quorlen::json
