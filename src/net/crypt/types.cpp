/*
 * Publishes the functions of `Crypt` to the type system as `Framework.Network.Crypt`. The static
 * `TypeModule` holds the function that adds the class, and a single chain attaches the methods,
 * each text belonging to the method named just before it. `CheckX` and `CheckHashKey` are left
 * out, so they serve C++ callers alone.
 */
#include "net/crypt/crypt.h"
#include "platform/reflect/type.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  // `DesDecodeInto` and `MD5OfRange` are registered as second forms of "DesDecode" and "MD5", told
  // apart by their further arguments: a buffer, or an offset and a count. `AnyThread` holds
  // because the methods share no state that changes: the digest contexts belong to their threads,
  // and the fetched algorithms are set up once. A method added here has to keep to that.
  types.Add<Crypt>("Framework.Network.Crypt")
      .About(
          "Digests, DES and the 64-bit key exchange, on strings of bytes; digests are bytes too, which `HexEncode` "
          "makes readable. In the 64-bit family, from `HashKey` on, keys and results are 8 bytes, little-endian.")
      .AnyThread()
      .Method<&Crypt::RandomKey>("RandomKey")
      .Doc("Eight secure random bytes whose XOR is not 0.")
      .Method<&Crypt::DesEncode>("DesEncode")
      .Doc("DES in ECB mode, the text padded with 0x80 and then zeros.", {"key", "text"})
      .Method<&Crypt::DesDecode>("DesDecode")
      .Doc("Undoes `DesEncode`.", {"key", "text"})
      .Method<&Crypt::DesDecodeInto>("DesDecode")
      .Doc("Decrypts all of the text, padding included, to the start of the buffer: the plaintext's length.",
           {"key", "text", "output"})
      .Method<&Crypt::HexEncode>("HexEncode")
      .Method<&Crypt::HexDecode>("HexDecode")
      .Doc("An odd last character is ignored.", {"text"})
      .Method<&Crypt::Base64Encode>("Base64Encode")
      .Method<&Crypt::Base64Decode>("Base64Decode")
      .Doc("White space is ignored.", {"text"})
      .Method<&Crypt::MD5>("MD5")
      .Method<&Crypt::MD5OfRange>("MD5")
      .Doc("Of `count` bytes from `offset`, which must lie inside the data.", {"data", "offset", "count"})
      .Method<&Crypt::SHA1>("SHA1")
      .Method<&Crypt::HMAC_MD5>("HMAC_MD5")
      .Doc("HMAC on MD5.", {"key", "data"})
      .Method<&Crypt::HMAC_SHA1>("HMAC_SHA1")
      .Doc("HMAC on SHA-1.", {"key", "data"})
      .Method<&Crypt::HashKey>("HashKey")
      .Doc("The 8-byte hash of a text of any length.", {"text"})
      .Method<&Crypt::HMAC64>("HMAC64")
      .Doc("The 8-byte HMAC of two 8-byte values.", {"x", "y"})
      .Method<&Crypt::HMAC64_MD5>("HMAC64_MD5")
      .Doc("The same, on MD5.", {"x", "y"})
      .Method<&Crypt::HMAC_HASH>("HMAC_HASH")
      .Doc("The 8-byte HMAC of `HashKey(text)` and the 8-byte key.", {"key", "text"})
      .Method<&Crypt::DHExchange>("DHExchange")
      .Doc("5^x modulo 2^64 - 59.", {"x"})
      .Method<&Crypt::DHSecret>("DHSecret")
      .Doc("x^y modulo 2^64 - 59.", {"x", "y"});
});

}  // namespace
}  // namespace quorlen
