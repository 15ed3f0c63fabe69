#pragma once

// When two JSON values count as the same, for `enum` and `uniqueItems`: by kind and content, objects whatever the order
// of their members, and numbers by their value as held (an integer and the float of the same whole value are one, and
// -0.0 is not 0).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "lua/modules/json/json_dom.h"

namespace quorlen::json {

// Hashes values by a key chosen when the process starts, so that no input can be made to collide but by chance. Each
// container is hashed once while the hasher lives: its hash is kept by its address, except for an empty one, whose
// hash is quick. The values it has hashed must stay as they are while it lives.
class CanonicalHasher {
 public:
  // The key of SipHash-2-4.
  using Key = std::array<unsigned char, 16>;
  // Chosen at random on first use.
  static const Key& ProcessKey();

  explicit CanonicalHasher(const Key& key = ProcessKey()) : _key(key) {}

  // Equal values have equal hashes.
  uint64_t Hash(const DomValue& value);
  // Reads the two values alone: hashes only order the members of one object that share a name.
  bool Equal(const DomValue& a, const DomValue& b);

  // The containers whose hashes are kept, and the values whose hashes were worked out rather than found kept.
  size_t Kept() const { return _kept.size(); }
  uint64_t Hashed() const { return _hashed; }

 private:
  uint64_t Keyed(const void* bytes, size_t size) const;
  uint64_t KeyedWords(std::span<const uint64_t> words) const { return Keyed(words.data(), words.size_bytes()); }
  uint64_t HashArray(const DomValue& array);
  uint64_t HashObject(const DomValue& object);

  std::unordered_map<const DomValue*, uint64_t> _kept;
  // The words being hashed, for each container being hashed in turn.
  std::vector<uint64_t> _words;
  std::string _bytes;
  Key _key;
  uint64_t _hashed = 0;
};

}  // namespace quorlen::json
