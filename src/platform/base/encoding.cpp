#include "platform/base/encoding.h"

#include <bit>

namespace quorlen {
namespace {

char32_t TakeCharacter(std::string_view& text) {
  constexpr char32_t kReplacement = 0xFFFD, kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  return code < kLowestOfLength[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kReplacement : code;
}

}  // namespace

std::string Encode(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::UTF8) return std::string(text);
  const int width = encoding == Encoding::ASCII ? 1 : encoding == Encoding::UTF32 ? 4 : 2;
  std::string bytes;
  const auto put = [&](char32_t unit) {
    for (int i = 0; i < width; ++i) {
      bytes += static_cast<char>(unit >> 8 * (encoding == Encoding::BigEndianUnicode ? width - 1 - i : i));
    }
  };
  while (!text.empty()) {
    const char32_t code = TakeCharacter(text);
    if (width == 2 && code > 0xFFFF) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(width == 1 && code > 0x7F ? '?' : code);
    }
  }
  return bytes;
}

}  // namespace quorlen
