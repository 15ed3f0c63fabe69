#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/little_endian.h"

// The byte level of the module "sproto.core": the zero-packing of messages in groups of eight bytes, which
// docs/protocol.md describes.
namespace quorlen::sproto {

// Of an encoded, packed or unpacked message.
constexpr size_t kMaxSize = 16 << 20;
constexpr int kMaxInline = 0x7ffe;

enum class PackResult { Done, TooLarge, Invalid };

PackResult Pack(std::string_view bytes, std::string& packed);
PackResult Unpack(std::string_view packed, std::string& bytes);

}  // namespace quorlen::sproto
