/*
 * Converts text between UTF-8 and the other encodings one code point at a time, and bytes to and
 * from hexadecimal. Encode takes characters off a UTF-8 text and writes units; Decode takes units
 * off the bytes and writes UTF-8. The Take functions shorten the view they are given, which is
 * what moves those loops on, and give U+FFFD for malformed input instead of raising.
 */
#include "platform/base/encoding.h"

#include <bit>

#include "platform/base/errors.h"

namespace quorlen {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kHexDigits = "0123456789abcdef";

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  throw FormatError("the text is not hexadecimal");
}

// Surrogates, 0xD800 to 0xDFFF, are halves of UTF-16 pairs and not characters.
bool IsCharacter(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

int UnitWidth(Encoding encoding) { return encoding == Encoding::ASCII ? 1 : encoding == Encoding::UTF32 ? 4 : 2; }

char32_t TakeUnit(std::string_view& bytes, Encoding encoding) {
  const size_t width = UnitWidth(encoding);
  const std::string_view taken = bytes.substr(0, width);
  bytes.remove_prefix(taken.size());
  // A cut-off unit at the end is dropped whole, so the caller's loop still finishes.
  if (taken.size() < width) return kReplacement;
  char32_t unit = 0;
  for (size_t i = 0; i < width; ++i) {
    // Takes the most significant byte first: the little-endian bytes 41 00 are read from the back
    // and give 0x41.
    unit = unit << 8 | static_cast<unsigned char>(taken[encoding == Encoding::BigEndianUnicode ? i : width - 1 - i]);
  }
  return unit;
}

char32_t TakeEncoded(std::string_view& bytes, Encoding encoding) {
  if (encoding == Encoding::UTF8) return TakeCharacter(bytes);
  const char32_t unit = TakeUnit(bytes, encoding);
  if (UnitWidth(encoding) == 2 && (unit & 0xFC00) == 0xD800) {
    // Looks ahead on a copy, so a unit that is no low surrogate stays for the next call.
    std::string_view rest = bytes;
    if (const char32_t low = TakeUnit(rest, encoding); (low & 0xFC00) == 0xDC00) {
      bytes = rest;
      // D83D and DE00 give 0x10000 + 0xF600, which is U+1F600.
      return 0x10000 + ((unit & 0x3FF) << 10 | (low & 0x3FF));
    }
  }
  return IsCharacter(unit) && (encoding != Encoding::ASCII || unit < 0x80) ? unit : kReplacement;
}

}  // namespace

// The text must not be empty, as its first byte is read unchecked.
char32_t TakeCharacter(std::string_view& text) {
  // The smallest code that needs a given length. Anything lower is an overlong form, such as C0 80
  // for 0, and is refused.
  constexpr char32_t kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading one bits give the length: none for ASCII, 2 to 4 for a longer character. A single
  // one marks a continuation byte with no lead.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The offending byte is left in place, as it may begin a character: E2 41 gives U+FFFD and
    // then "A".
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  return code < kLowestOfLength[length] || !IsCharacter(code) ? kReplacement : code;
}

std::string Encode(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::UTF8) return std::string(text);
  const int width = UnitWidth(encoding);
  std::string bytes;
  const auto put = [&](char32_t unit) {
    for (int i = 0; i < width; ++i) {
      bytes += static_cast<char>(unit >> 8 * (encoding == Encoding::BigEndianUnicode ? width - 1 - i : i));
    }
  };
  while (!text.empty()) {
    const char32_t code = TakeCharacter(text);
    if (width == 2 && code > 0xFFFF) {
      // Splits the 20 bits above 0x10000 in two: U+1F600 becomes D83D and DE00.
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(width == 1 && code > 0x7F ? '?' : code);
    }
  }
  return bytes;
}

std::string Decode(std::string_view bytes, Encoding encoding) {
  std::string text;
  while (!bytes.empty()) {
    const char32_t code = TakeEncoded(bytes, encoding);
    const int following = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    // The shifted 0xFF80 leaves the lead byte's length bits in its low byte. U+20AC has two bytes
    // following, so it starts with E0 | 2 and comes out as E2 82 AC.
    text += static_cast<char>(following ? 0xFF80 >> following | code >> 6 * following : code);
    for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
  }
  return text;
}

std::string DecodeMarked(std::string_view bytes) {
  // The mark of UTF-32 begins with that of UTF-16.
  for (const Encoding encoding : {Encoding::UTF8, Encoding::UTF32, Encoding::Unicode, Encoding::BigEndianUnicode}) {
    const std::string mark = Encode("\uFEFF", encoding);
    if (bytes.starts_with(mark)) return Decode(bytes.substr(mark.size()), encoding);
  }
  // Without a mark, bytes that are not valid UTF-8 turn into U+FFFD.
  return Decode(bytes, Encoding::UTF8);
}

std::string HexEncode(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) text += {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
  return text;
}

std::string HexDecode(std::string_view text) {
  // Halving the size drops an odd last digit before it is ever checked.
  std::string bytes(text.size() / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
  }
  return bytes;
}

}  // namespace quorlen
