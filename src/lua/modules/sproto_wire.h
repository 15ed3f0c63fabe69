#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The byte level of the module "sproto.core": little-endian numbers, and the zero-packing of messages in groups of
// eight bytes. docs/protocol.md describes both.
namespace quorlen::sproto {

// Of an encoded, packed or unpacked message.
constexpr size_t kMaxSize = 16 << 20;
constexpr int kMaxInline = 0x7ffe;

inline uint16_t U16(const char* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline uint32_t U32(const char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
inline int64_t I64(const char* at) {
  int64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

enum class PackResult { Done, TooLarge, Invalid };

PackResult Pack(std::string_view bytes, std::string& packed);
PackResult Unpack(std::string_view packed, std::string& bytes);

}  // namespace quorlen::sproto
