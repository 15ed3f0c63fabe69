#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// `Unicode` is UTF-16; it and `UTF32` are little-endian.
enum class Encoding { UTF8, ASCII, Unicode, BigEndianUnicode, UTF32 };

// The bytes of a UTF-8 text in an encoding, without a byte-order mark. Where the encoding is another, a character that
// it lacks becomes "?", and a malformed one U+FFFD.
std::string Encode(std::string_view text, Encoding encoding);
// The other way. What is malformed becomes U+FFFD.
std::string Decode(std::string_view bytes, Encoding encoding);
// The text of a file: UTF-8, unless its byte-order mark names another encoding.
std::string DecodeMarked(std::string_view bytes);

// Two lower-case hexadecimal digits a byte.
std::string HexEncode(std::string_view bytes);
// The other way, in either case. An odd last digit is ignored; a pair that is not hexadecimal is a format error.
std::string HexDecode(std::string_view text);

// The character at the start of a UTF-8 text, whose bytes it drops. What is malformed gives U+FFFD.
char32_t TakeCharacter(std::string_view& text);

}  // namespace quorlen
