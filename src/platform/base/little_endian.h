#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/errors.h"

// Numbers as the bytes of this machine, which is little-endian, as every format of ours is.
namespace quorlen::little_endian {

static_assert(std::endian::native == std::endian::little);

template <class Number>
std::string BytesOf(Number value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

// Raises when there are too few bytes.
template <class Number>
Number NumberOf(std::string_view bytes) {
  Number value;
  if (bytes.size() < sizeof value) throw FormatError("the data ends inside a value");
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// A length or a count, as an int32.
inline std::string CountOf(size_t count) {
  if (count > INT32_MAX) throw OverflowError("a length does not fit in 32 bits");
  return BytesOf(static_cast<int32_t>(count));
}

}  // namespace quorlen::little_endian
