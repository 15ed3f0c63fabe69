// "client.crypt" against the implementation that it replaced, which is kept here as the baseline: the same calls from
// the same VM on the same bytes, with one round of each in turn. That implementation trailed the public module by the
// factors in `kBehind`, so each target is the share of its time that puts ours at least level with the public one.

#include <lauxlib.h>
#include <lua.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

#include "bench.h"
#include "lua/host/lua_service.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

// The implementation that the module had, as it was, in so far as these calls use it.
namespace before {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The view points into Lua's own string, so it holds only while that value stays on the stack.
// Callers use it before they return.
std::string_view Bytes(lua_State* L, int index) {
  size_t size = 0;
  const char* bytes = luaL_checklstring(L, index, &size);
  return {bytes, size};
}

int Push(lua_State* L, std::string_view bytes) {
  lua_pushlstring(L, bytes.data(), bytes.size());
  return 1;
}

const unsigned char* Unsigned(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The first byte is the lowest: "\1\2\3\4\5\6\7\8" gives 0x0807060504030201. The cast to unsigned
// char keeps a byte above 127 from spreading its sign over the higher bits.
uint64_t Read(std::string_view bytes) {
  if (bytes.size() != sizeof(uint64_t)) throw std::invalid_argument("Invalid uint64 x");
  uint64_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i) value |= uint64_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
  return value;
}

// The inverse of `Read`, lowest byte first and always 8 bytes long.
std::string Write(uint64_t value) {
  std::string bytes;
  for (size_t i = 0; i < sizeof value; ++i) bytes += static_cast<char>(value >> 8 * i);
  return bytes;
}

// `high` is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Join(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

// Two 32-bit hashes run side by side over the bytes, both wrapping at 2^32. The first is djb * 33
// + c, so "a" (97) takes it from 5381 to 177670. An empty key gives the two start values.
uint64_t Hash(std::string_view key) {
  uint32_t djb = 5381, js = 1315423911;
  for (const unsigned char c : key) {
    djb += (djb << 5) + c;
    js ^= (js << 5) + c + (js >> 2);
  }
  return Join(djb, js);
}

// MD5's 64 steps over four words instead of sixteen: the halves of x, high half first, then those
// of y. Swapping x and y therefore changes the result. The four registers are folded by xor into
// 64 bits, without MD5's closing addition of the start values.
uint64_t Mac(uint64_t x, uint64_t y) {
  // Built once, on the first call. A sine here stays below 1, so the scaled value fits 32 bits.
  static const auto k = [] {
    std::array<uint32_t, 64> table;
    for (int i = 0; i < 64; ++i) table[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
    return table;
  }();
  constexpr int r[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  // The low halves stand here with the high ones still above them; the cast in the sum cuts those
  // off.
  const uint64_t words[] = {x >> 32, x, y >> 32, y};
  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
  for (int i = 0; i < 64; ++i) {
    const uint32_t mixes[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
    // The index is taken modulo 4 below. Step 16 is in round 1, where 5 * 16 + 1 = 81 picks word
    // 1, the low half of x.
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

// OpenSSL 3 keeps single DES in its legacy provider. That is loaded into a library context of its
// own, which leaves the default one as it is. The statics are set up in this order on the first
// call and kept until the process ends; the cipher is null if the provider does not load.
const EVP_CIPHER* LegacyDes() {
  static OSSL_LIB_CTX* library = OSSL_LIB_CTX_new();
  static OSSL_PROVIDER* provider = OSSL_PROVIDER_load(library, "legacy");
  static EVP_CIPHER* cipher = provider ? EVP_CIPHER_fetch(library, "DES-ECB", nullptr) : nullptr;
  return cipher;
}

// Direction 1 encrypts and 0 decrypts. Needs an 8-byte key, whole 8-byte blocks and an output as
// long as the input, which may be the same buffer. With padding off and whole blocks, the update
// writes everything, so no final call follows.
void RunDes(std::string_view key, int direction, std::string_view blocks, char* output) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(context, LegacyDes(), Unsigned(key), nullptr, direction, nullptr);
  EVP_CIPHER_CTX_set_padding(context, 0);
  int size = static_cast<int>(blocks.size());
  EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(output), &size, Unsigned(blocks), size);
  EVP_CIPHER_CTX_free(context);
}

int HashKey(lua_State* L) { return Push(L, Write(Hash(Bytes(L, 1)))); }

int Hmac64(lua_State* L) {
  // Read in a statement of its own, because C++ leaves the order open in which a call's arguments
  // are evaluated.
  const uint64_t x = Read(Bytes(L, 1));
  return Push(L, Write(Mac(x, Read(Bytes(L, 2)))));
}

// Lua passes the key first, but `Mac` takes the text's hash as x and the key as y.
int HmacHash(lua_State* L) {
  const uint64_t key = Read(Bytes(L, 1));
  return Push(L, Write(Mac(Hash(Bytes(L, 2)), key)));
}

// Returns the 20 raw bytes of the digest, not hex digits.
int Sha1(lua_State* L) {
  const std::string_view data = Bytes(L, 1);
  std::string digest(EVP_MD_get_size(EVP_sha1()), '\0');
  EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(digest.data()), nullptr, EVP_sha1(), nullptr);
  return Push(L, digest);
}

int Base64Encode(lua_State* L) {
  const std::string_view data = Bytes(L, 1);
  std::string text;
  for (size_t at = 0; at < data.size(); at += 3) {
    const size_t count = std::min<size_t>(3, data.size() - at);
    unsigned bits = 0;
    // Bytes past the end count as zero. "M" gives 0x4D0000, whose first two digits are "T" and
    // "Q"; with a count of 1 the other two become "=".
    for (size_t i = 0; i < 3; ++i) bits = bits << 8 | (i < count ? Unsigned(data)[at + i] : 0);
    for (size_t i = 0; i < 4; ++i) text += i <= count ? kBase64Digits[bits >> (18 - 6 * i) & 63] : '=';
  }
  return Push(L, text);
}

int Base64Decode(lua_State* L) {
  // -1 marks a character to skip, such as a line break, and 64 marks "=".
  static constexpr auto kValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (size_t i = 0; i < kBase64Digits.size(); ++i)
      values[static_cast<unsigned char>(kBase64Digits[i])] = static_cast<signed char>(i);
    values['='] = 64;
    return values;
  }();
  constexpr int kPad = 64;
  const std::string_view text = Bytes(L, 1);
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  size_t at = 0;
  const auto fail = [&] { return luaL_error(L, "Invalid base64 text"); };
  for (;;) {
    int group[4], found = 0;
    while (found < 4 && at < text.size()) {
      if (const int value = kValues[static_cast<unsigned char>(text[at++])]; value >= 0) group[found++] = value;
    }
    if (found == 0) break;
    // A text may end without its padding: "TQ" is read as "TQ==".
    for (int i = found; i < 4; ++i) group[i] = kPad;
    const int pads = (group[0] == kPad) + (group[1] == kPad) + (group[2] == kPad) + (group[3] == kPad);
    // Padding may stand only at the end of a group, and the bits that it leaves over must be zero.
    // "TQ==" passes, since Q is 16 and 16 & 15 is 0; "TR==" fails, since R is 17.
    const bool shaped = pads == 0 || (pads == 1 && group[3] == kPad && (group[2] & 3) == 0) ||
                        (pads == 2 && group[2] == kPad && group[3] == kPad && (group[1] & 15) == 0);
    if (!shaped) fail();
    const unsigned bits = group[0] << 18 | group[1] << 12 | (group[2] & 63) << 6 | (group[3] & 63);
    for (int i = 0; i < 3 - pads; ++i) bytes += static_cast<char>(bits >> (16 - 8 * i));
    if (pads == 0) continue;
    // A padded group ends the data, so only skipped characters may follow it.
    while (at < text.size()) {
      if (kValues[static_cast<unsigned char>(text[at++])] >= 0) fail();
    }
    break;
  }
  return Push(L, bytes);
}

int DesEncode(lua_State* L) {
  const std::string_view key = Bytes(L, 1), text = Bytes(L, 2);
  // From 1 to 8, never 0, so there is always room for the marker: 5 bytes gain 80 00 00, and a
  // text of 8 gains a whole block.
  const size_t added = 8 - text.size() % 8;
  std::string blocks(text);
  blocks.append(added, '\0');
  blocks[text.size()] = '\x80';
  RunDes(key, 1, blocks, blocks.data());
  return Push(L, blocks);
}

int DesDecode(lua_State* L) {
  const std::string_view key = Bytes(L, 1), data = Bytes(L, 2);
  std::string plain(data.size(), '\0');
  RunDes(key, 0, data, plain.data());
  const std::string_view last = std::string_view(plain).substr(plain.size() - 8);
  // The last non-zero byte is the marker. With 5 text bytes in the final block `mark` is 5, and
  // the last 3 bytes go.
  const size_t mark = last.find_last_not_of('\0');
  return Push(L, std::string_view(plain).substr(0, plain.size() - (8 - mark)));
}

// The names must be those of "client.crypt", as the check and the timing look up both modules by
// them.
int Open(lua_State* L) {
  const luaL_Reg functions[] = {{"hashkey", HashKey},
                                {"hmac64", Hmac64},
                                {"hmac_hash", HmacHash},
                                {"sha1", Sha1},
                                {"base64encode", Base64Encode},
                                {"base64decode", Base64Decode},
                                {"desencode", DesEncode},
                                {"desdecode", DesDecode},
                                {}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace before

// Each call, the arguments that it is timed with and how often it is made in a round, and by how much the
// implementation that it replaced trailed the public module's (the top of the range measured).
struct Case {
  const char* name;
  // Lua source, pasted between the call's parentheses; it names globals that the setup below
  // defines.
  const char* arguments;
  int calls;
  double behind;
};

constexpr Case kCases[] = {
    {"hmac64", "x, y", 100000, 3.1},  {"base64encode", "mb", 20, 3.2},      {"base64decode", "encoded", 20, 1.6},
    {"desencode", "key, mb", 3, 1.4}, {"desdecode", "key, sealed", 3, 1.3}, {"hashkey", "mb", 20, 1.2},
    {"hmac_hash", "x, mb", 20, 1.2},  {"sha1", "forty", 100000, 2.6},
};

const Benchmark kCrypt("client.crypt", [] {
  Game game;
  // Has to come before the script, which requires the module by this name.
  LuaService::Vm().AddModule("crypt_before", before::Open);
  game.Lua(R"(
    crypt, before = require "client.crypt", require "crypt_before"
    local bytes = {}
    for i = 1, 1 << 20 do bytes[i] = string.char((i * 7919 + (i >> 5)) % 256) end
    mb = table.concat(bytes)
    x, y, key, forty = "\1\2\3\4\5\6\7\8", "sessKEY!", "k3y-8byt", mb:sub(1, 40)
    encoded, sealed = crypt.base64encode(mb), crypt.desencode(key, mb)
    -- Both give the same bytes, or the figures compare different work.
    for name, f in pairs(before) do
      local arguments = ({hmac64 = {x, y}, hmac_hash = {x, mb}, desencode = {key, mb}, desdecode = {key, sealed},
                          sha1 = {forty}, base64decode = {encoded}})[name] or {mb}
      assert(f(table.unpack(arguments)) == crypt[name](table.unpack(arguments)), name)
    end)");
  for (const Case& c : kCases) {
    // The function is looked up once, outside the timed loop, and both modules run the same text
    // but for their name.
    const auto loop = [&](const char* module) {
      return game
          .Lua(fmt::format("local f = {}.{} return function() for _ = 1, {} do f({}) end end", module, c.name, c.calls,
                           c.arguments))
          .If<ScriptFunction>()
          ->As<Action>();
    };
    AtMost(fmt::format("{} / the implementation it replaced (public module: 1 / {})", c.name, c.behind),
           Ratio(loop("crypt"), loop("before")), 1 / c.behind);
  }
  // What is left of the two that trail: the work itself, done from C++ on the same bytes.
  const std::string mb = game.LuaText("return mb");
  // As long as the input: 1 MB is a multiple of 8, so `RunDes` takes it without padding.
  std::string sealed(mb.size(), '\0');
  const auto calls = [&](const char* statement, int count) {
    return game.Lua(fmt::format("return function() for _ = 1, {} do {} end end", count, statement))
        .If<ScriptFunction>()
        ->As<Action>();
  };
  // Volatile, so that the compiler cannot drop hashes whose results nothing reads.
  volatile uint64_t sink = 0;
  AtMost("hashkey of 1 MB / its hash's loop alone",
         Ratio(calls("crypt.hashkey(mb)", 20),
               [&] {
                 for (int i = 0; i < 20; ++i) sink = sink + before::Hash(mb);
               }),
         1.05);
  AtMost("desencode of 1 MB / OpenSSL's DES of it alone",
         Ratio(calls("crypt.desencode(key, mb)", 3),
               [&] {
                 for (int i = 0; i < 3; ++i) before::RunDes("k3y-8byt", 1, mb, sealed.data());
               }),
         1.05);
});

}  // namespace
}  // namespace quorlen::bench
