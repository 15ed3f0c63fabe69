/*
 * Views string bytes through the unsigned pointers that OpenSSL takes, without copying, so a
 * pointer lasts only as long as its string, and turns a failed call into an exception.
 */
#pragma once

// Small helpers of the calls into OpenSSL.

#include <fmt/core.h>

#include <string_view>

#include "platform/base/errors.h"

namespace quorlen::openssl {

inline const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
inline unsigned char* Writable(char* text) { return reinterpret_cast<unsigned char*>(text); }

inline void Require(bool succeeded, std::string_view what) {
  if (!succeeded) throw Error(fmt::format("{} is not available from OpenSSL", what));
}

}  // namespace quorlen::openssl
