#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/little_endian.h"

// The byte level of the module "sproto.core": the slots and items of messages, and their zero-packing in groups of
// eight bytes. docs/protocol.md describes both.
namespace quorlen::sproto {

// Of an encoded, packed or unpacked message.
constexpr size_t kMaxSize = 16 << 20;
constexpr int kMaxInline = 0x7ffe;

// Calls visit(tag, value, chunk) for each slot of the message at the start of `bytes`, skips left out: an inline slot
// gives its value, a slot of data -1 and its bytes. Gives how many bytes the message used, or 0 where it runs past the
// end.
template <class Visit>
size_t ReadSlots(std::string_view bytes, Visit visit) {
  if (bytes.size() < 2) return 0;
  const size_t count = little_endian::Read<uint16_t>(bytes.data());
  size_t at = 2 + 2 * count;
  if (bytes.size() < at) return 0;
  int64_t tag = -1;
  for (size_t i = 0; i < count; ++i) {
    const int value = little_endian::Read<uint16_t>(bytes.data() + 2 + 2 * i);
    ++tag;
    if (value & 1) {
      tag += value / 2;
      continue;
    }
    std::string_view chunk;
    if (value == 0) {
      if (bytes.size() - at < 4) return 0;
      const uint32_t size = little_endian::Read<uint32_t>(bytes.data() + at);
      at += 4;
      if (bytes.size() - at < size) return 0;
      chunk = bytes.substr(at, size);
      at += size;
    }
    visit(tag, value / 2 - 1, chunk);
  }
  return at;
}

// Calls visit(item) for each length-prefixed item of `chunk` in turn, and says whether they fill it exactly.
template <class Visit>
bool ReadItems(std::string_view chunk, Visit visit) {
  while (!chunk.empty()) {
    if (chunk.size() < 4 || chunk.size() - 4 < little_endian::Read<uint32_t>(chunk.data())) return false;
    const std::string_view item = chunk.substr(4, little_endian::Read<uint32_t>(chunk.data()));
    chunk.remove_prefix(4 + item.size());
    visit(item);
  }
  return true;
}

enum class PackResult { Done, TooLarge, Invalid };

PackResult Pack(std::string_view bytes, std::string& packed);
PackResult Unpack(std::string_view packed, std::string& bytes);

}  // namespace quorlen::sproto
