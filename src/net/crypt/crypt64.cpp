// The hash key, the 64-bit MACs and the Diffie-Hellman exchange.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "net/crypt/crypt.h"
#include "platform/base/errors.h"

namespace quorlen {
namespace {

constexpr uint64_t P = UINT64_MAX - 58;
constexpr uint64_t G = 5;
constexpr const char* kBadX = "Invalid uint64 x";
constexpr const char* kBadHashKey = "Invalid uint64 key";

uint64_t Read(std::string_view bytes, const char* problem) {
  if (bytes.size() != sizeof(uint64_t)) throw ArgumentError(problem);
  uint64_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i) value |= uint64_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
  return value;
}

std::array<uint64_t, 2> ReadOperands(std::string_view x, std::string_view y) {
  return {Read(x, kBadX), Read(y, "Invalid uint64 y")};
}

std::string Write(uint64_t value) {
  std::string bytes;
  for (size_t i = 0; i < sizeof value; ++i) bytes += static_cast<char>(value >> 8 * i);
  return bytes;
}

uint64_t Join(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

uint64_t Hash(std::string_view key) {
  uint32_t djb = 5381, js = 1315423911;
  for (const unsigned char c : key) {
    djb += (djb << 5) + c;
    js ^= (js << 5) + c + (js >> 2);
  }
  return Join(djb, js);
}

// The 64 steps of MD5 (RFC 1321) over one block, without the padding and the final addition.
uint64_t Mac(uint64_t x, uint64_t y) {
  static const auto k = [] {
    std::array<uint32_t, 64> table;
    for (int i = 0; i < 64; ++i) table[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
    return table;
  }();
  constexpr int r[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  // The block is these, four times over.
  const uint64_t words[] = {x >> 32, x, y >> 32, y};

  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
  for (int i = 0; i < 64; ++i) {
    const uint32_t mixes[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
    const int positions[] = {i, 5 * i + 1, 3 * i + 5, 7 * i};
    const int round = i / 16;
    const uint32_t sum = a + mixes[round] + k[i] + static_cast<uint32_t>(words[positions[round] % 4]);
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, r[round][i % 4]);
  }
  return Join(c ^ d, a ^ b);
}

uint64_t Power(uint64_t base, uint64_t exponent) {
  if (base == 0 || exponent == 0) throw ArgumentError("Can't be 0");
  const auto multiply = [](uint64_t a, uint64_t b) { return static_cast<uint64_t>(__uint128_t{a} * b % P); };
  uint64_t result = 1;
  for (; exponent != 0; exponent >>= 1, base = multiply(base, base)) {
    if (exponent & 1) result = multiply(result, base);
  }
  return result;
}

}  // namespace

std::string Crypt::HashKey(std::string_view key) { return Write(Hash(key)); }

std::string Crypt::HMAC64(std::string_view x, std::string_view y) {
  const auto [a, b] = ReadOperands(x, y);
  return Write(Mac(a, b));
}

std::string Crypt::HMAC64_MD5(std::string_view x, std::string_view y) {
  const auto [a, b] = ReadOperands(x, y);
  const std::string pair = Write(a) + Write(b);
  const std::string digest = MD5(pair + pair + pair);
  const auto [first, second] = ReadOperands(digest.substr(0, 8), digest.substr(8));
  return Write(first ^ second);
}

std::string Crypt::HMAC_HASH(std::string_view x, std::string_view text) {
  const uint64_t key = Read(x, kBadHashKey);
  return Write(Mac(Hash(text), key));
}

void Crypt::CheckX(std::string_view x) { Read(x, kBadX); }

void Crypt::CheckHashKey(std::string_view x) { Read(x, kBadHashKey); }

std::string Crypt::DHExchange(std::string_view x) { return Write(Power(G, Read(x, "Invalid dh uint64 key"))); }

std::string Crypt::DHSecret(std::string_view x, std::string_view y) {
  const auto [base, exponent] = ReadOperands(x, y);
  return Write(Power(base, exponent));
}

}  // namespace quorlen
