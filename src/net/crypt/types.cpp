#include "net/crypt/crypt.h"
#include "platform/reflect/type.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<Crypt>("Framework.Network.Crypt")
      .AnyThread()
      .Method<&Crypt::RandomKey>("RandomKey")
      .Method<&Crypt::DesEncode>("DesEncode")
      .Method<&Crypt::DesDecode>("DesDecode")
      .Method<&Crypt::DesDecodeInto>("DesDecode")
      .Method<&Crypt::HexEncode>("HexEncode")
      .Method<&Crypt::HexDecode>("HexDecode")
      .Method<&Crypt::Base64Encode>("Base64Encode")
      .Method<&Crypt::Base64Decode>("Base64Decode")
      .Method<&Crypt::MD5>("MD5")
      .Method<&Crypt::MD5OfRange>("MD5")
      .Method<&Crypt::SHA1>("SHA1")
      .Method<&Crypt::HMAC_MD5>("HMAC_MD5")
      .Method<&Crypt::HMAC_SHA1>("HMAC_SHA1")
      .Method<&Crypt::HashKey>("HashKey")
      .Method<&Crypt::HMAC64>("HMAC64")
      .Method<&Crypt::HMAC64_MD5>("HMAC64_MD5")
      .Method<&Crypt::HMAC_HASH>("HMAC_HASH")
      .Method<&Crypt::DHExchange>("DHExchange")
      .Method<&Crypt::DHSecret>("DHSecret");
});

}  // namespace
}  // namespace quorlen
