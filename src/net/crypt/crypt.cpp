// DES, the encodings, random keys and the digests. The 64-bit family is in crypt64.cpp.

#include "net/crypt/crypt.h"

#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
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
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using openssl::Bytes;
using openssl::Require;
using openssl::Writable;

// Gives the plaintext's length.
size_t Decrypt(std::string_view key, std::string_view text, char* output, size_t room) {
  Des des(key, Des::kDecrypt);
  if (text.empty() || text.size() % kBlock != 0) {
    throw FormatError(fmt::format("Invalid des crypt text length {}", text.size()));
  }
  if (room < text.size()) throw OutOfRangeError(fmt::format("the output has {} bytes and needs {}", room, text.size()));
  des.Run(text, output);
  const size_t length = DesTextLength({output, text.size()}, DesPadding::kIso7816_4);
  if (length == std::string_view::npos) throw FormatError("Invalid des crypt text");
  return length;
}

std::string Digest(const EVP_MD* kind, std::string_view data) {
  std::string digest(EVP_MD_get_size(kind), '\0');
  Require(EVP_Digest(data.data(), data.size(), Writable(digest.data()), nullptr, kind, nullptr), "the digest");
  return digest;
}

std::string Hmac(const EVP_MD* kind, std::string_view key, std::string_view data) {
  // HMAC itself hashes a key that is longer than a block. Doing so here keeps the length within an int.
  const bool isLong = key.size() > static_cast<size_t>(EVP_MD_get_block_size(kind));
  const std::string used = isLong ? Digest(kind, key) : std::string(key);
  std::string mac(EVP_MD_get_size(kind), '\0');
  Require(
      HMAC(kind, used.data(), static_cast<int>(used.size()), Bytes(data), data.size(), Writable(mac.data()), nullptr),
      "HMAC");
  return mac;
}

}  // namespace

std::string Crypt::RandomKey() {
  std::string key(kBlock, '\0');
  Require(RAND_bytes(Writable(key.data()), kBlock) == 1, "randomness");
  if (std::accumulate(key.begin(), key.end(), 0, std::bit_xor()) == 0) key[0] ^= 1;
  return key;
}

std::string Crypt::DesEncode(std::string_view key, std::string_view text) {
  Des des(key, Des::kEncrypt);
  std::string blocks = PadDesText(text, DesPadding::kIso7816_4);
  des.Run(blocks, blocks.data());
  return blocks;
}

std::string Crypt::DesDecode(std::string_view key, std::string_view text) {
  std::string plain(text.size(), '\0');
  plain.resize(Decrypt(key, text, plain.data(), plain.size()));
  return plain;
}

int Crypt::DesDecodeInto(std::string_view key, std::string_view text, ByteBuffer& output) {
  return static_cast<int>(Decrypt(key, text, output.Data(), output.Length()));
}

std::string Crypt::HexEncode(std::string_view text) { return quorlen::HexEncode(text); }

std::string Crypt::HexDecode(std::string_view text) { return quorlen::HexDecode(text); }

std::string Crypt::Base64Encode(std::string_view data) {
  std::string text;
  for (size_t at = 0; at < data.size(); at += 3) {
    const size_t count = std::min<size_t>(3, data.size() - at);
    unsigned bits = 0;
    for (size_t i = 0; i < 3; ++i) bits = bits << 8 | (i < count ? Bytes(data)[at + i] : 0);
    for (size_t i = 0; i < 4; ++i) text += i <= count ? kBase64Digits[bits >> (18 - 6 * i) & 63] : '=';
  }
  return text;
}

std::string Crypt::Base64Decode(std::string_view text) {
  constexpr const char* kProblem = "the text is not base64";
  std::string digits(text);
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  if (digits.size() % 4 != 0) throw FormatError(kProblem);
  for (int i = 0; i < 2 && digits.ends_with('='); ++i) digits.pop_back();

  std::string data;
  size_t bits = 0, count = 0;
  for (const char digit : digits) {
    const size_t value = kBase64Digits.find(digit);
    if (value == kBase64Digits.npos) throw FormatError(kProblem);
    bits = bits << 6 | value;
    count += 6;
    if (count >= 8) data += static_cast<char>(bits >> (count -= 8));
  }
  return data;
}

std::string Crypt::MD5(std::string_view data) { return Digest(EVP_md5(), data); }

std::string Crypt::MD5OfRange(std::string_view data, int offset, int count) {
  if (offset < 0 || count < 0 || int64_t{offset} + count > std::ssize(data)) {
    throw OutOfRangeError(fmt::format("{} bytes from {} lie outside data of {} bytes", count, offset, data.size()));
  }
  return MD5(data.substr(offset, count));
}

std::string Crypt::SHA1(std::string_view data) { return Digest(EVP_sha1(), data); }

std::string Crypt::HMAC_MD5(std::string_view key, std::string_view data) { return Hmac(EVP_md5(), key, data); }

std::string Crypt::HMAC_SHA1(std::string_view key, std::string_view data) { return Hmac(EVP_sha1(), key, data); }

}  // namespace quorlen
