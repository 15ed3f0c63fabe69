/*
 * Gives Lua a table of functions from byte strings to byte strings. Arguments are read as views of
 * Lua's own strings, the work is done in C++ buffers, and the result is pushed as a new Lua
 * string. `Unary` and `Binary` adapt plain functions of `Crypt`, while DES, the two decoders and
 * the xor check their input here and raise Lua errors for what they refuse. No state is kept
 * between calls.
 */
#include "lua/modules/crypt/crypt_module.h"

#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <string>
#include <string_view>

#include "net/crypt/crypt.h"
#include "net/crypt/des.h"
#include "platform/script/stack.h"

namespace quorlen {
namespace {

// DES works on blocks of 8 bytes.
constexpr size_t kBlock = 8;
// Scripts see these values as the fields of the module's `padding` table and pass them as the
// third argument of the DES functions.
enum Padding : lua_Integer { kIso7816_4 = 0, kPkcs7 = 1 };

// Numbers are taken as their text, as Lua's own functions take them.
std::string_view Bytes(lua_State* L, int index) {
  // The view points into the string on the Lua stack, so it holds as long as that argument stays
  // there. A number is turned into a string in its stack slot.
  size_t size = 0;
  const char* bytes = luaL_checklstring(L, index, &size);
  return {bytes, size};
}

int Push(lua_State* L, std::string_view bytes) {
  script::PushString(L, bytes);
  return 1;
}

// One argument of bytes to bytes.
template <std::string (*function)(std::string_view)>
int Unary(lua_State* L) {
  return Push(L, function(Bytes(L, 1)));
}

// The default check, for functions that set no condition on their first argument.
void AnyBytes(std::string_view) {}

// The second argument is read once the first has passed `check`, so that a bad first one is named first.
template <std::string (*function)(std::string_view, std::string_view), void (*check)(std::string_view) = AnyBytes>
int Binary(lua_State* L) {
  const std::string_view first = Bytes(L, 1);
  check(first);
  return Push(L, function(first, Bytes(L, 2)));
}

DesPadding ReadPadding(lua_State* L) {
  // A missing or nil mode means ISO 7816-4.
  const lua_Integer mode = luaL_optinteger(L, 3, kIso7816_4);
  if (mode != kIso7816_4 && mode != kPkcs7) luaL_error(L, "Invalid padding mode %I", mode);
  return mode == kPkcs7 ? DesPadding::kPkcs7 : DesPadding::kIso7816_4;
}

int RandomKey(lua_State* L) { return Push(L, Crypt::RandomKey()); }

int DesEncode(lua_State* L) {
  Des des(Bytes(L, 1), Des::kEncrypt);
  const std::string_view text = Bytes(L, 2);
  std::string blocks = PadDesText(text, ReadPadding(L));
  // Encrypts in place: the padded copy is both input and output.
  des.Run(blocks, blocks.data());
  return Push(L, blocks);
}

int DesDecode(lua_State* L) {
  Des des(Bytes(L, 1), Des::kDecrypt);
  const std::string_view data = Bytes(L, 2);
  // Whole blocks are needed: 8 or 16 bytes pass, 0 or 12 are refused.
  if (data.empty() || data.size() % kBlock != 0) {
    luaL_error(L, "Invalid des crypt text length %I", static_cast<lua_Integer>(data.size()));
  }
  const DesPadding padding = ReadPadding(L);
  std::string plain(data.size(), '\0');
  des.Run(data, plain.data());
  // `plain` still ends in its padding here. `npos` becomes a Lua error, otherwise the first
  // `length` bytes are pushed.
  const size_t length = DesTextLength(plain, padding);
  if (length == std::string_view::npos) luaL_error(L, "Invalid des crypt text");
  return Push(L, std::string_view(plain).substr(0, length));
}

// Lower-case digits only, as the encoder writes them.
int HexDecode(lua_State* L) {
  const std::string_view text = Bytes(L, 1);
  // Also keeps `text[2 * i + 1]` below within the text.
  if (text.size() % 2 != 0) luaL_error(L, "Invalid hex text size %I", static_cast<lua_Integer>(text.size()));
  const auto digit = [&](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // `luaL_error` does not return; the `return` only gives the lambda its int result.
    return luaL_error(L, "Invalid hex text");
  };
  std::string bytes(text.size() / 2, '\0');
  // "7f" gives 7 << 4 | 15, the byte 127.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
  return Push(L, bytes);
}

// Bytes outside the alphabet are skipped wherever they are, and missing padding is supplied. A group with padding
// ends the text: only skipped bytes may follow it.
int Base64Decode(lua_State* L) {
  // Built at compile time: 0 to 63 for a digit, 64 for "=", and -1 for a byte to skip.
  static constexpr auto kValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i)
      values[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    values['='] = 64;
    return values;
  }();
  constexpr int kPad = 64;
  const std::string_view text = Bytes(L, 1);
  const auto* digits = reinterpret_cast<const unsigned char*>(text.data());
  // Three bytes for each four characters and three more for a partial last group. Seven digits get
  // room for 6 bytes and fill 5.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  char* out = bytes.data();
  size_t at = 0;
  const auto fail = [&] { return luaL_error(L, "Invalid base64 text"); };
  for (;;) {
    // Four digits in a row, the usual case: neither padding nor bytes to skip.
    while (text.size() - at >= 4) {
      const int a = kValues[digits[at]], b = kValues[digits[at + 1]], c = kValues[digits[at + 2]],
                d = kValues[digits[at + 3]];
      // -1 has all bits set and 64 has bit 6, so one test catches both. `at` has not moved, so the
      // slower path below reads these four again.
      if ((a | b | c | d) & ~63) break;
      // "TWFu" has the values 19, 22, 5 and 46, which make 0x4D616E, the text "Man".
      const unsigned bits = a << 18 | b << 12 | c << 6 | d;
      out[0] = static_cast<char>(bits >> 16);
      out[1] = static_cast<char>(bits >> 8);
      out[2] = static_cast<char>(bits);
      out += 3;
      at += 4;
    }
    // The slower path: collects up to four digits or "=" and passes over the rest.
    int group[4], found = 0;
    while (found < 4 && at < text.size()) {
      if (const int value = kValues[digits[at++]]; value >= 0) group[found++] = value;
    }
    // Nothing but skipped bytes was left, or nothing at all.
    if (found == 0) break;
    // "TQ" without its padding is completed to "TQ==".
    for (int i = found; i < 4; ++i) group[i] = kPad;
    const int pads = (group[0] == kPad) + (group[1] == kPad) + (group[2] == kPad) + (group[3] == kPad);
    // Padding may stand only at the end of the group, and the bits that it leaves unused must be
    // zero. In "TQ==" the second digit is 16, whose low four bits are 0; "TR==" has 17 and is
    // refused.
    const bool shaped = pads == 0 || (pads == 1 && group[3] == kPad && (group[2] & 3) == 0) ||
                        (pads == 2 && group[2] == kPad && group[3] == kPad && (group[1] & 15) == 0);
    if (!shaped) fail();
    // The mask turns a pad's 64 into 0; the first two cannot be pads once the shape has passed.
    const unsigned bits = group[0] << 18 | group[1] << 12 | (group[2] & 63) << 6 | (group[3] & 63);
    // "TQ==" has two pads and gives one byte, 19 << 2 | 1 = 77, the letter "M".
    for (int i = 0; i < 3 - pads; ++i) *out++ = static_cast<char>(bits >> (16 - 8 * i));
    // Back to the fast loop, so a line break in the text slows down just the group around it.
    if (pads == 0) continue;
    while (at < text.size()) {
      // 64 counts as well, so a further "=" fails like a digit.
      if (kValues[digits[at++]] >= 0) fail();
    }
    break;
  }
  return Push(L, std::string_view(bytes.data(), out - bytes.data()));
}

int XorString(lua_State* L) {
  const std::string_view text = Bytes(L, 1);
  const std::string_view key = Bytes(L, 2);
  // Needed before the loop, where an empty key would mean a remainder by zero.
  if (key.empty()) luaL_error(L, "Can't xor empty string");
  std::string mixed(text);
  // The key repeats: five bytes of text under "ab" use a, b, a, b, a.
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] ^= key[i % key.size()];
  return Push(L, mixed);
}

}  // namespace

int OpenCryptModule(lua_State* L) {
  using script::Guarded;
  // Must stay an array that ends in an empty entry: `luaL_newlib` takes the table's size from its
  // type and stops at that entry.
  const luaL_Reg functions[] = {{"hashkey", Guarded<Unary<Crypt::HashKey>>},
                                {"randomkey", Guarded<RandomKey>},
                                {"desencode", Guarded<DesEncode>},
                                {"desdecode", Guarded<DesDecode>},
                                {"hexencode", Guarded<Unary<Crypt::HexEncode>>},
                                {"hexdecode", Guarded<HexDecode>},
                                {"hmac64", Guarded<Binary<Crypt::HMAC64, Crypt::CheckX>>},
                                {"hmac64_md5", Guarded<Binary<Crypt::HMAC64_MD5, Crypt::CheckX>>},
                                {"dhexchange", Guarded<Unary<Crypt::DHExchange>>},
                                {"dhsecret", Guarded<Binary<Crypt::DHSecret, Crypt::CheckX>>},
                                {"base64encode", Guarded<Unary<Crypt::Base64Encode>>},
                                {"base64decode", Guarded<Base64Decode>},
                                {"sha1", Guarded<Unary<Crypt::SHA1>>},
                                {"hmac_sha1", Guarded<Binary<Crypt::HMAC_SHA1>>},
                                {"hmac_hash", Guarded<Binary<Crypt::HMAC_HASH, Crypt::CheckHashKey>>},
                                {"xor_str", Guarded<XorString>},
                                {}};
  luaL_newlib(L, functions);
  // The padding table lies above the module's while it is filled; the last `lua_setfield` moves it
  // into the module, which is left on top as the result.
  lua_createtable(L, 0, 2);
  lua_pushinteger(L, kIso7816_4);
  lua_setfield(L, -2, "iso7816_4");
  lua_pushinteger(L, kPkcs7);
  lua_setfield(L, -2, "pkcs7");
  lua_setfield(L, -2, "padding");
  return 1;
}

}  // namespace quorlen
