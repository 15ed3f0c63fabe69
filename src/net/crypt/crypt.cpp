// DES, the encodings, random keys and the digests. The 64-bit family is in crypt64.cpp.

#include "net/crypt/crypt.h"

#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>

#include "net/crypt/des.h"
#include "net/crypt/openssl_calls.h"
#include "platform/base/encoding.h"
#include "platform/base/errors.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

constexpr size_t kBlock = 8;
// A digit's position is its value: 'A' is 0, 'a' 26, '0' 52 and '/' 63. Encoding indexes the
// string and decoding searches it, so the order serves both.
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using openssl::Bytes;
using openssl::Require;
using openssl::Writable;

// Gives the plaintext's length.
size_t Decrypt(std::string_view key, std::string_view text, char* output, size_t room) {
  // Key, text length and room are checked in this order, before anything is written. An empty text
  // is refused because `DesEncode` gives at least one block.
  Des des(key, Des::kDecrypt);
  if (text.empty() || text.size() % kBlock != 0) {
    throw FormatError(fmt::format("Invalid des crypt text length {}", text.size()));
  }
  // The plaintext's length is known only after decrypting, so the output needs room for the
  // padding too: 8 bytes even for a plaintext of 5.
  if (room < text.size()) throw OutOfRangeError(fmt::format("the output has {} bytes and needs {}", room, text.size()));
  des.Run(text, output);
  // The padding can be judged only once it is decrypted, so when this raises, `output` has already
  // been overwritten.
  const size_t length = DesTextLength({output, text.size()}, DesPadding::kIso7816_4);
  if (length == std::string_view::npos) throw FormatError("Invalid des crypt text");
  return length;
}

// The digests, fetched once: a call that names one by `EVP_sha1()` and the like looks it up again each time.
enum class DigestKind { kMd5, kSha1 };

const EVP_MD* Fetched(DigestKind kind) {
  // Both are fetched on the first call, whichever kind it asks for, and kept for the life of the
  // process. A fetch that failed stays null, so every later call for that kind raises as well.
  static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  static EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  const EVP_MD* digest = kind == DigestKind::kMd5 ? md5 : sha1;
  Require(digest, kind == DigestKind::kMd5 ? "MD5" : "SHA-1");
  return digest;
}

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Each thread keeps a context for each kind, which keeps its state from one digest to the next.
std::string Digest(DigestKind kind, std::string_view data) {
  const EVP_MD* digest = Fetched(kind);
  // Indexed by `DigestKind`, so the order here follows the enum. `EVP_DigestInit_ex2` starts each
  // digest afresh, so one that failed midway leaves nothing behind for the next.
  thread_local DigestContext contexts[] = {{EVP_MD_CTX_new(), EVP_MD_CTX_free}, {EVP_MD_CTX_new(), EVP_MD_CTX_free}};
  EVP_MD_CTX* context = contexts[static_cast<int>(kind)].get();
  std::string result(EVP_MD_get_size(digest), '\0');
  Require(context && EVP_DigestInit_ex2(context, digest, nullptr) &&
              EVP_DigestUpdate(context, data.data(), data.size()) &&
              EVP_DigestFinal_ex(context, Writable(result.data()), nullptr),
          "the digest");
  return result;
}

std::string Hmac(DigestKind kind, std::string_view key, std::string_view data) {
  const EVP_MD* digest = Fetched(kind);
  // HMAC itself hashes a key that is longer than a block. Doing so here keeps the length within an int.
  const bool isLong = key.size() > static_cast<size_t>(EVP_MD_get_block_size(digest));
  // Both digests work on blocks of 64 bytes: a key of 64 is used as it is, and one of 65 becomes
  // 16 bytes for MD5 or 20 for SHA-1.
  const std::string used = isLong ? Digest(kind, key) : std::string(key);
  std::string mac(EVP_MD_get_size(digest), '\0');
  Require(
      HMAC(digest, used.data(), static_cast<int>(used.size()), Bytes(data), data.size(), Writable(mac.data()), nullptr),
      "HMAC");
  return mac;
}

// Each value of 12 bits, as its two digits.
constexpr auto kBase64Pairs = [] {
  std::array<std::array<char, 2>, 4096> pairs{};
  // The upper six bits choose the first digit and the lower six the second: 0x4D6 splits into 19
  // and 22, "TW".
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kBase64Digits[i >> 6], kBase64Digits[i & 63]};
  return pairs;
}();

}  // namespace

std::string Crypt::RandomKey() {
  std::string key(kBlock, '\0');
  Require(RAND_bytes(Writable(key.data()), kBlock) == 1, "randomness");
  // Flipping one bit turns an XOR of 0 into 1. It also rules out a key of all zeros, which
  // `DHExchange` would refuse as an exponent.
  if (std::accumulate(key.begin(), key.end(), 0, std::bit_xor()) == 0) key[0] ^= 1;
  return key;
}

std::string Crypt::DesEncode(std::string_view key, std::string_view text) {
  Des des(key, Des::kEncrypt);
  // Padding is added even to whole blocks: 5 bytes become 8, and 8 become 16. The result is then
  // encrypted in place, which `Des::Run` allows.
  std::string blocks = PadDesText(text, DesPadding::kIso7816_4);
  des.Run(blocks, blocks.data());
  return blocks;
}

std::string Crypt::DesDecode(std::string_view key, std::string_view text) {
  std::string plain(text.size(), '\0');
  // The buffer is as long as the text, so the check for room cannot fail here; the resize then
  // cuts the padding off.
  plain.resize(Decrypt(key, text, plain.data(), plain.size()));
  return plain;
}

int Crypt::DesDecodeInto(std::string_view key, std::string_view text, ByteBuffer& output) {
  return static_cast<int>(Decrypt(key, text, output.Data(), output.Length()));
}

// The qualifier matters: a bare `HexEncode` would find this member and call itself without end.
std::string Crypt::HexEncode(std::string_view text) { return quorlen::HexEncode(text); }

std::string Crypt::HexDecode(std::string_view text) { return quorlen::HexDecode(text); }

std::string Crypt::Base64Encode(std::string_view data) {
  // Every group of three bytes, a partial one included, takes four digits: 0 bytes give 0, 1 gives
  // 4 and 4 give 8.
  std::string text((data.size() + 2) / 3 * 4, '\0');
  const unsigned char* bytes = Bytes(data);
  char* out = text.data();
  size_t at = 0;
  for (; data.size() - at >= 3; at += 3, out += 4) {
    const unsigned bits = bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
    std::memcpy(out, kBase64Pairs[bits >> 12].data(), 2);
    std::memcpy(out + 2, kBase64Pairs[bits & 4095].data(), 2);
  }
  if (const size_t left = data.size() - at) {
    // One or two bytes remain, and the missing ones count as zero bits. "M" gives "TQ==" and "Ma"
    // gives "TWE=".
    const unsigned bits = bytes[at] << 16 | (left > 1 ? bytes[at + 1] << 8 : 0);
    std::memcpy(out, kBase64Pairs[bits >> 12].data(), 2);
    out[2] = left > 1 ? kBase64Digits[bits >> 6 & 63] : '=';
    out[3] = '=';
  }
  return text;
}

std::string Crypt::Base64Decode(std::string_view text) {
  constexpr const char* kProblem = "the text is not base64";
  std::string digits(text);
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  if (digits.size() % 4 != 0) throw FormatError(kProblem);
  // The length is checked with the '=' signs in place, so unpadded text is refused. At most two
  // are taken off the end; one left anywhere else is no digit and raises below.
  for (int i = 0; i < 2 && digits.ends_with('='); ++i) digits.pop_back();

  std::string data;
  size_t bits = 0, count = 0;
  for (const char digit : digits) {
    const size_t value = kBase64Digits.find(digit);
    if (value == kBase64Digits.npos) throw FormatError(kProblem);
    bits = bits << 6 | value;
    count += 6;
    // `bits` is never cleared: the cast keeps the low 8, and old bits run out at the top. For "TQ"
    // the count goes 6, 12, then 4 after one byte, and those last 4 bits are dropped.
    if (count >= 8) data += static_cast<char>(bits >> (count -= 8));
  }
  return data;
}

std::string Crypt::MD5(std::string_view data) { return Digest(DigestKind::kMd5, data); }

std::string Crypt::MD5OfRange(std::string_view data, int offset, int count) {
  // The sum is taken in 64 bits, as two large ints would overflow. An offset at the very end with
  // a count of 0 passes and gives the digest of no data.
  if (offset < 0 || count < 0 || int64_t{offset} + count > std::ssize(data)) {
    throw OutOfRangeError(fmt::format("{} bytes from {} lie outside data of {} bytes", count, offset, data.size()));
  }
  return MD5(data.substr(offset, count));
}

std::string Crypt::SHA1(std::string_view data) { return Digest(DigestKind::kSha1, data); }

std::string Crypt::HMAC_MD5(std::string_view key, std::string_view data) { return Hmac(DigestKind::kMd5, key, data); }

std::string Crypt::HMAC_SHA1(std::string_view key, std::string_view data) { return Hmac(DigestKind::kSha1, key, data); }

}  // namespace quorlen
