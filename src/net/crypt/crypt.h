#pragma once

#include <string>
#include <string_view>

namespace quorlen {

class ByteBuffer;

// The primitives that the game server's protocol is built from. Any thread may call them, and bad input raises.
class Crypt {
 public:
  // Eight secure random bytes whose XOR is not 0.
  static std::string RandomKey();

  // DES in ECB mode. The text is padded with 0x80 and then zeros.
  static std::string DesEncode(std::string_view key, std::string_view text);
  static std::string DesDecode(std::string_view key, std::string_view text);
  // Decrypts all of `text`, padding included, to the start of `output`, and gives the plaintext's length.
  static int DesDecodeInto(std::string_view key, std::string_view text, ByteBuffer& output);

  static std::string HexEncode(std::string_view text);
  // An odd last character is ignored.
  static std::string HexDecode(std::string_view text);
  static std::string Base64Encode(std::string_view data);
  // White space is ignored.
  static std::string Base64Decode(std::string_view text);

  static std::string MD5(std::string_view data);
  static std::string MD5OfRange(std::string_view data, int offset, int count);
  static std::string SHA1(std::string_view data);
  static std::string HMAC_MD5(std::string_view key, std::string_view data);
  static std::string HMAC_SHA1(std::string_view key, std::string_view data);

  // The 64-bit family. `x`, `y` and every result are 8 bytes, little-endian.
  static std::string HashKey(std::string_view key);
  static std::string HMAC64(std::string_view x, std::string_view y);
  static std::string HMAC64_MD5(std::string_view x, std::string_view y);
  static std::string HMAC_HASH(std::string_view x, std::string_view text);
  // 5^x and x^y, modulo 2^64 - 59.
  static std::string DHExchange(std::string_view x);
  static std::string DHSecret(std::string_view x, std::string_view y);
  // Raise what `HMAC64`, `HMAC64_MD5` and `DHSecret` raise of a first operand, and `HMAC_HASH` of its key, so that a
  // caller that reads its arguments one at a time names a bad first one before it reads the second.
  static void CheckX(std::string_view x);
  static void CheckHashKey(std::string_view x);
};

}  // namespace quorlen
