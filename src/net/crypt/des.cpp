/*
 * Runs single DES through OpenSSL and handles the padding around it. The cipher comes from one
 * `LegacyDes`, made on first use and shared, while each `Des` has a context of its own, keyed
 * once. To encrypt, a caller pads with `PadDesText` and then calls `Run`; to decrypt, it calls
 * `Run` and then asks `DesTextLength` where the text ends.
 */
#include "net/crypt/des.h"

#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>

#include "net/crypt/openssl_calls.h"

namespace quorlen {
namespace {

constexpr size_t kBlock = 8;

using openssl::Bytes;
using openssl::Require;
using openssl::Writable;

// The legacy provider gets a library context of its own, so that TLS never sees its ciphers.
class LegacyDes {
 public:
  static const EVP_CIPHER* Cipher() {
    static const LegacyDes des;
    return des._cipher;
  }

 private:
  // Released in the reverse of the order in which they were made, since the cipher comes from the
  // provider and the provider lives in the library context.
  ~LegacyDes() {
    EVP_CIPHER_free(_cipher);
    if (_provider) OSSL_PROVIDER_unload(_provider);
    OSSL_LIB_CTX_free(_library);
  }

  // Members are initialised in the order of declaration, and each of these needs the one before
  // it.
  OSSL_LIB_CTX* _library = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* _provider = OSSL_PROVIDER_load(_library, "legacy");
  EVP_CIPHER* _cipher = EVP_CIPHER_fetch(_library, "DES-ECB", nullptr);
};

}  // namespace

Des::Des(std::string_view key, Direction direction) : _context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free) {
  if (key.size() != 8) throw ArgumentError(fmt::format("Invalid key size {}, need 8 bytes", key.size()));
  const EVP_CIPHER* cipher = LegacyDes::Cipher();
  Require(_context && cipher && EVP_CipherInit_ex2(_context.get(), cipher, Bytes(key), nullptr, direction, nullptr),
          "DES");
  // With padding on, OpenSSL would add a block of its own or hold the last one back for a final
  // call, which `Run` does not make.
  EVP_CIPHER_CTX_set_padding(_context.get(), 0);
}

void Des::Run(std::string_view blocks, char* output) {
  // OpenSSL takes lengths as int. 2^30 is a multiple of 8, so no block is split between two calls.
  constexpr size_t kMostAtOnce = 1 << 30;
  for (size_t at = 0; at < blocks.size(); at += kMostAtOnce) {
    int size = static_cast<int>(std::min(kMostAtOnce, blocks.size() - at));
    Require(EVP_CipherUpdate(_context.get(), Writable(output + at), &size, Bytes(blocks) + at, size), "DES");
  }
}

std::string PadDesText(std::string_view text, DesPadding padding) {
  // From 1 to 8, never 0: a text of 5 bytes gets 3, and one of 8 gets a whole block.
  const size_t added = kBlock - text.size() % kBlock;
  std::string blocks(text);
  blocks.append(added, padding == DesPadding::kPkcs7 ? static_cast<char>(added) : '\0');
  if (padding == DesPadding::kIso7816_4) blocks[text.size()] = '\x80';
  return blocks;
}

size_t DesTextLength(std::string_view blocks, DesPadding padding) {
  if (blocks.size() < kBlock) return std::string_view::npos;
  const std::string_view last = blocks.substr(blocks.size() - kBlock);
  size_t added = 0;
  if (padding == DesPadding::kIso7816_4) {
    // Skips the zeros back to the mark. For "hello" 80 00 00 the mark is at 5, so 3 bytes were
    // added; a last block of zeros has no mark.
    const size_t mark = last.find_last_not_of('\0');
    if (mark != last.npos && last[mark] == '\x80') added = kBlock - mark;
  } else if (const size_t count = static_cast<unsigned char>(last.back()); count >= 1 && count <= kBlock) {
    if (last.substr(kBlock - count).find_first_not_of(last.back()) == last.npos) added = count;
  }
  return added == 0 ? std::string_view::npos : blocks.size() - added;
}

}  // namespace quorlen
