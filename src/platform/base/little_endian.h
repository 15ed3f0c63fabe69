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

// The caller has made sure that the bytes of the number follow `at`.
template <class Number>
Number Read(const char* at) {
  Number value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Raises when there are too few bytes.
template <class Number>
Number NumberOf(std::string_view bytes) {
  if (bytes.size() < sizeof(Number)) throw FormatError("the data ends inside a value");
  return Read<Number>(bytes.data());
}

// A length or a count, as an int32.
inline std::string CountOf(size_t count) {
  if (count > INT32_MAX) throw OverflowError("a length does not fit in 32 bits");
  return BytesOf(static_cast<int32_t>(count));
}

}  // namespace quorlen::little_endian
