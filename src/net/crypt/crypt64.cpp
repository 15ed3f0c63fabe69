// The hash key, the 64-bit MACs and the Diffie-Hellman exchange.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "net/crypt/crypt.h"
#include "platform/base/errors.h"

namespace quorlen {
namespace {

// This is 2^64 - 59, the largest prime below 2^64. Remainders by it fill a `uint64_t`, so products
// need 128 bits.
constexpr uint64_t P = UINT64_MAX - 58;
constexpr uint64_t G = 5;
constexpr const char* kBadX = "Invalid uint64 x";
constexpr const char* kBadHashKey = "Invalid uint64 key";

uint64_t Read(std::string_view bytes, const char* problem) {
  if (bytes.size() != sizeof(uint64_t)) throw ArgumentError(problem);
  uint64_t value = 0;
  // Building the value by shifts gives the same result on any host's byte order. The cast to
  // unsigned keeps bytes from 0x80 up from spreading their sign over the higher ones.
  for (size_t i = 0; i < bytes.size(); ++i) value |= uint64_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
  return value;
}

std::array<uint64_t, 2> ReadOperands(std::string_view x, std::string_view y) {
  // Braces evaluate from left to right, so when both operands are bad, the error is the one for
  // `x`.
  return {Read(x, kBadX), Read(y, "Invalid uint64 y")};
}

std::string Write(uint64_t value) {
  char bytes[sizeof value];
  for (size_t i = 0; i < sizeof value; ++i) bytes[i] = static_cast<char>(value >> 8 * i);
  // The length is passed along because the value may contain zero bytes.
  return {bytes, sizeof bytes};
}

uint64_t Join(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

// Two 32-bit hashes run side by side over the same bytes, wrapping on overflow; `djb` becomes the
// low half and `js` the high one. For "a", `djb` is 5381 * 33 + 97 = 177670. An empty text gives
// the two starting values.
uint64_t Hash(std::string_view key) {
  uint32_t djb = 5381, js = 1315423911;
  for (const unsigned char c : key) {
    djb += (djb << 5) + c;
    js ^= (js << 5) + c + (js >> 2);
  }
  return Join(djb, js);
}

// MD5's sines (RFC 1321).
const std::array<uint32_t, 64>& Sines() {
  static const auto table = [] {
    std::array<uint32_t, 64> values;
    // The sine of i + 1 radians, without its sign, times 2^32 and cut to a whole number. It is
    // below 1, so the product fits 32 bits.
    for (int i = 0; i < 64; ++i) values[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
    return values;
  }();
  return table;
}

// Step `i` of the 64, each of whose choices is known when it is compiled.
template <int i>
void Step(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t (&words)[4], const uint32_t* sines) {
  constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  constexpr int round = i / 16;
  // MD5 takes these positions modulo 16. The block repeats four words, so modulo 4 finds the same
  // word: step 17 gives 86, which is word 6 of 16 and word 2 of 4.
  constexpr int position = (round == 0 ? i : round == 1 ? 5 * i + 1 : round == 2 ? 3 * i + 5 : 7 * i) % 4;
  uint32_t mix = 0;
  if constexpr (round == 0) {
    mix = (b & c) | (~b & d);
  } else if constexpr (round == 1) {
    mix = (d & b) | (~d & c);
  } else if constexpr (round == 2) {
    mix = b ^ c ^ d;
  } else {
    mix = c ^ (b | ~d);
  }
  // The sum is taken before `a` is overwritten, and each assignment below reads a variable before
  // the next one replaces it, so their order matters.
  const uint32_t sum = a + mix + sines[i] + words[position];
  a = d;
  d = c;
  c = b;
  b += std::rotl(sum, kShifts[round][i % 4]);
}

// The 64 steps of MD5 over one block, without the padding and the final addition.
uint64_t Mac(uint64_t x, uint64_t y) {
  // The block is these, four times over.
  const uint32_t words[] = {static_cast<uint32_t>(x >> 32), static_cast<uint32_t>(x), static_cast<uint32_t>(y >> 32),
                            static_cast<uint32_t>(y)};
  const uint32_t* sines = Sines().data();
  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
  // The fold over the comma runs the steps strictly from 0 to 63, each working on what the last
  // one left.
  [&]<int... i>(std::integer_sequence<int, i...>) { (Step<i>(a, b, c, d, words, sines), ...); }
  (std::make_integer_sequence<int, 64>());
  // Folds the 128 bits of state into 64, with c ^ d as the low half and a ^ b as the high one.
  return Join(c ^ d, a ^ b);
}

// Squares and multiplies, one round for each bit of the exponent. `result` times `base` to the
// remaining exponent stays the same modulo `P`: for 5^5 the result goes 1, 5, 5, 3125 while the
// base goes 5, 25, 625.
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
  // The pair's 16 bytes three times over make 48. The two halves of their 16-byte digest are then
  // XORed into one value.
  const std::string digest = MD5(pair + pair + pair);
  const auto [first, second] = ReadOperands(digest.substr(0, 8), digest.substr(8));
  return Write(first ^ second);
}

std::string Crypt::HMAC_HASH(std::string_view x, std::string_view text) {
  const uint64_t key = Read(x, kBadHashKey);
  // The text's hash takes the place of `x` in the MAC and the key that of `y`; swapping them
  // changes the result.
  return Write(Mac(Hash(text), key));
}

void Crypt::CheckX(std::string_view x) { Read(x, kBadX); }

void Crypt::CheckHashKey(std::string_view x) { Read(x, kBadHashKey); }

std::string Crypt::DHExchange(std::string_view x) { return Write(Power(G, Read(x, "Invalid dh uint64 key"))); }

std::string Crypt::DHSecret(std::string_view x, std::string_view y) {
  // With x = 5^a from one side and the other's own b as y, both sides reach 5^(ab). A zero in
  // either operand raises in `Power`, which `CheckX` does not test.
  const auto [base, exponent] = ReadOperands(x, y);
  return Write(Power(base, exponent));
}

}  // namespace quorlen
