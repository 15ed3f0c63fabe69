/*
 * Wraps OpenSSL for SHA-256 digests and Ed25519 signatures, with hex text at the boundary and raw
 * bytes inside. Key text goes through MakeKey, which refuses a malformed key before OpenSSL sees
 * it, and results leave through HexEncode. Check turns a failure of the library into an exception,
 * whereas a signature that does not match is an ordinary false from Verify.
 */
#include "platform/package/integrity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/base/encoding.h"
#include "platform/base/errors.h"

namespace quorlen {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

constexpr size_t kDigestSize = 32, kKeySize = 32, kSignatureSize = 64;

// Keys, digests and signatures are written in lower case only, so that each has one spelling.
bool IsHex(std::string_view text, size_t bytes) {
  // Two digits make a byte, so a 32-byte digest or key takes 64 characters and a 64-byte signature
  // 128.
  return text.size() == 2 * bytes && text.find_first_not_of("0123456789abcdef") == text.npos;
}

const unsigned char* Unsigned(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Writable(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

void Check(bool succeeded) {
  if (!succeeded) throw Error("the cryptography library has failed");
}

Key MakeKey(decltype(&EVP_PKEY_new_raw_public_key) make, std::string_view text) {
  Ed25519::RequireKey(text);
  // OpenSSL's two raw-key functions have the same parameters, so `make` picks the private or the
  // public kind. The decoded temporary lives until the call has returned, and the key holds its
  // own copy.
  Key key(make(EVP_PKEY_ED25519, nullptr, Unsigned(HexDecode(text)), kKeySize), EVP_PKEY_free);
  Check(key != nullptr);
  return key;
}

}  // namespace

std::string Sha256::Of(std::string_view bytes) {
  Sha256 digest;
  digest.Add(bytes);
  return digest.Finish();
}

bool Sha256::IsDigest(std::string_view text) { return IsHex(text, kDigestSize); }

Sha256::Sha256() : _context(EVP_MD_CTX_new()) { Check(_context && EVP_DigestInit(_context, EVP_sha256())); }

Sha256::~Sha256() { EVP_MD_CTX_free(_context); }

void Sha256::Add(std::string_view bytes) { Check(EVP_DigestUpdate(_context, bytes.data(), bytes.size())); }

std::string Sha256::Finish() {
  std::string digest(kDigestSize, '\0');
  // A finalised context takes no more data. Initialising it with a null type keeps SHA-256 and
  // readies it for the next Add.
  Check(EVP_DigestFinal_ex(_context, Writable(digest), nullptr) && EVP_DigestInit_ex(_context, nullptr, nullptr));
  return HexEncode(digest);
}

std::string Ed25519::NewPrivateKey() {
  std::string key(kKeySize, '\0');
  // The call may return -1, which would convert to true, hence the comparison with 1.
  Check(RAND_priv_bytes(Writable(key), kKeySize) == 1);
  return HexEncode(key);
}

std::string Ed25519::PublicKeyOf(std::string_view privateKey) {
  std::string key(kKeySize, '\0');
  size_t size = key.size();
  Check(EVP_PKEY_get_raw_public_key(MakeKey(EVP_PKEY_new_raw_private_key, privateKey).get(), Writable(key), &size));
  return HexEncode(key);
}

void Ed25519::RequireKey(std::string_view key) {
  if (!IsHex(key, kKeySize)) throw FormatError("a signing key must be 64 lower-case hex digits");
}

std::string Ed25519::Sign(std::string_view message, std::string_view privateKey) {
  const Key key = MakeKey(EVP_PKEY_new_raw_private_key, privateKey);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::string signature(kSignatureSize, '\0');
  size_t size = signature.size();
  // The digest type is null because Ed25519 does its own hashing. It takes the whole message in
  // one call, so there is no update step as in Sha256.
  Check(context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestSign(context.get(), Writable(signature), &size, Unsigned(message), message.size()) == 1);
  return HexEncode(signature);
}

bool Ed25519::Verify(std::string_view message, std::string_view signature, std::string_view publicKey) {
  // Made before the signature is looked at, so a malformed key raises even when the signature is
  // malformed too, which alone gives false.
  const Key key = MakeKey(EVP_PKEY_new_raw_public_key, publicKey);
  if (!IsHex(signature, kSignatureSize)) return false;
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Check(context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1);
  // A mismatch gives 0 and other failures may give a negative number, so only 1 counts as a match.
  return EVP_DigestVerify(context.get(), Unsigned(HexDecode(signature)), kSignatureSize, Unsigned(message),
                          message.size()) == 1;
}

}  // namespace quorlen
