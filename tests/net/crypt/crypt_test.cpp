/*
 * Calls the Crypt functions from Lua and compares their results or error texts with fixed ones.
 * Each case is the Lua source of one call, which the fixture completes with shared keys and
 * helpers and runs as a chunk. Known answers pin down the algorithms, round trips the padding, and
 * bad input has to end in an error that says what is wrong.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

// Each case is a call of `Crypt`. The module "client.crypt" has tests of its own.
class CryptTest : public GameTest {
 protected:
  // The text is appended right after "Client.Crypt.", so it must begin with a function name. It
  // may use x, y, zero and unhex, but nested calls have to spell out Client.Crypt.
  std::string Call(const std::string& call) {
    return LuaText(R"(
      local function unhex(text) return (text:gsub("..", function(d) return string.char(tonumber(d, 16)) end)) end
      local x, y, zero = unhex("0123456789abcdef"), unhex("f0e1d2c3b4a59687"), ("\0"):rep(8)
      return Client.Crypt.)" +
                   call);
  }
};

TEST_F(CryptTest, AgreesWithKnownResults) {
  // The 24-byte text fills its blocks, so a whole block of padding follows, which sub cuts off.
  // The decode case joins a known block to the encoding of '', which is padding alone; this works
  // because blocks are enciphered independently. The MD5 offset counts from 0, so 2 and 3 pick abc
  // out of '..abc.'. HexDecode drops an odd last digit.
  const std::pair<const char*, const char*> cases[] = {
      // FIPS 81's example for the cipher of FIPS 46-3, FIPS 180-4, RFC 1321 and RFC 2202.
      {"DesEncode(x, 'Now is the time for all '):sub(1, 24)", "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53"},
      // The first of NIST SP 800-17's known answers, whose key is all parity bits.
      {"DesEncode(unhex('0101010101010101'), unhex('8000000000000000')):sub(1, 8)", "95f8a5e5dd31d900"},
      {"DesDecode(unhex('0101010101010101'), unhex('95f8a5e5dd31d900') .. "
       "Client.Crypt.DesEncode(unhex('0101010101010101'), ''))",
       "8000000000000000"},
      {"SHA1('abc')", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"MD5('')", "d41d8cd98f00b204e9800998ecf8427e"},
      {"MD5('..abc.', 2, 3)", "900150983cd24fb0d6963f7d28e17f72"},
      {"HMAC_MD5('Jefe', 'what do ya want for nothing?')", "750c783e6ab0b503eaa86e310a5db738"},
      {"HMAC_SHA1('Jefe', 'what do ya want for nothing?')", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {"HMAC_SHA1(unhex('aa'):rep(80), 'Test Using Larger Than Block-Size Key - Hash Key First')",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {"HexDecode('00aBc')", "00ab"},
      // Worked out in Python, the compression through OpenSSL's MD5_Transform.
      {"HashKey('')", "05150000a7c6674e"},
      {"HashKey(y)", "e1c663993540567e"},
      {"HMAC64(x, y)", "34c7c5a1b89e2a0d"},
      {"HMAC64_MD5(x, y)", "36af11b5cff9432f"},
      {"HMAC_HASH(x, 'text')", "d3616ce2be970dc6"},
      {"DHExchange(x)", "3dcb75f50fd02972"},
      {"DHSecret(x, y)", "ebe88e8b4dde1537"},
      {"DHSecret(unhex('ff'):rep(8), y)", "90563b6e5521d908"},
  };
  for (const auto& [call, expected] : cases) {
    std::string hex;
    for (const unsigned char byte : Call(call)) hex += fmt::format("{:02x}", byte);
    EXPECT_EQ(hex, expected) << call;
  }
  EXPECT_EQ(Call("HexEncode('\\0\\xAB')"), "00ab");
  // RFC 4648, and the last two digits.
  const std::pair<std::string, std::string> base64[] = {{"", ""},
                                                        {"f", "Zg=="},
                                                        {"fo", "Zm8="},
                                                        {"foo", "Zm9v"},
                                                        {"foob", "Zm9vYg=="},
                                                        {"fooba", "Zm9vYmE="},
                                                        {"foobar", "Zm9vYmFy"},
                                                        {"\xfb\xff\xbf", "+/+/"}};
  for (const auto& [data, text] : base64) {
    EXPECT_EQ(Call("Base64Encode('" + data + "')"), text);
    EXPECT_EQ(Call("Base64Decode('" + text + "\\n')"), data);
  }
}

TEST_F(CryptTest, DesPadsEveryTextAndGetsItBack) {
  // The last two texts look padded already. They come back whole because decoding takes off only
  // the final mark and the zeros after it.
  Lua(R"(texts = {"", "1234567", "12345678", "ends in\x80", "ends in\x80\0\0"} output = Client.ByteBuffer(20))");
  for (int i = 1; i <= 5; ++i) {
    const std::string text = LuaText(fmt::format("text = texts[{}] return text", i));
    const std::string cipher = "x, Client.Crypt.DesEncode(x, text)";
    EXPECT_EQ(Call("DesDecode(" + cipher + ")"), text);
    EXPECT_EQ(Call("DesDecode(" + cipher + ", output)"), std::to_string(text.size()));
    // One mark byte is added, then zeros up to a multiple of 8: a text of 7 bytes gets none and
    // makes 8, one of 8 gets 7 and makes 16.
    const std::string padded = text + '\x80' + std::string(7 - text.size() % 8, '\0');
    // The buffer receives the padding too, so it needs room for whole blocks and not just for the
    // text.
    EXPECT_TRUE(LuaText("return output:ToString()").starts_with(padded));
    EXPECT_EQ(Call("DesEncode(x, text)").size(), padded.size());
  }
}

TEST_F(CryptTest, RandomKeysDifferAndNeverXorToZero) {
  std::set<std::string> keys;
  for (int i = 0; i < 2000; ++i) {
    // The insertion yields the stored key even for a repeat, which would show up only in the final
    // size.
    const std::string key = *keys.insert(Call("RandomKey()")).first;
    ASSERT_EQ(key.size(), 8u);
    ASSERT_NE(key[0] ^ key[1] ^ key[2] ^ key[3] ^ key[4] ^ key[5] ^ key[6] ^ key[7], 0);
  }
  EXPECT_EQ(keys.size(), 2000u);
}

TEST_F(CryptTest, NamesWhatIsWrongWithItsInput) {
  // In the first "Invalid des crypt text" case the mark lies 9 bytes from the end, outside the
  // last block; in the second a 7 stands between the mark and the final zero. The MD5 range 2 + 2
  // passes the end at 3, and 'Z===' holds 6 bits, less than a byte.
  const std::pair<const char*, const char*> cases[] = {
      {"DesEncode('1234567', '')", "Invalid key size 7, need 8 bytes"},
      {"DesDecode('1234567', '')", "Invalid key size 7, need 8 bytes"},
      {"DesDecode(x, '')", "Invalid des crypt text length 0"},
      {"DesDecode(x, '123456789012')", "Invalid des crypt text length 12"},
      {"DesDecode(x, Client.Crypt.DesEncode(x, '1234567\\x80' .. zero):sub(1, 16))", "Invalid des crypt text"},
      {"DesDecode(x, Client.Crypt.DesEncode(x, '\\x80234567\\0'):sub(1, 8))", "Invalid des crypt text"},
      {"DesDecode(x, y, Client.ByteBuffer(7))", "needs 8"},
      {"MD5('abc', 2, 2)", "outside data of 3 bytes"},
      {"MD5('abc', -1, 1)", "outside data of 3 bytes"},
      {"HexDecode('0g')", "not hexadecimal"},
      {"Base64Decode('Zg=')", "not base64"},
      {"Base64Decode('Z===')", "not base64"},
      {"HMAC64('', '')", "Invalid uint64 x"},
      {"HMAC64_MD5(x, '')", "Invalid uint64 y"},
      {"HMAC_HASH('', '')", "Invalid uint64 key"},
      {"DHExchange('')", "Invalid dh uint64 key"},
      {"DHExchange(zero)", "Can't be 0"},
      {"DHSecret(zero, y)", "Can't be 0"}};
  for (const auto& c : cases) EXPECT_THAT(ErrorOf([&] { Call(c.first); }), testing::EndsWith(c.second)) << c.first;
}

}  // namespace
}  // namespace quorlen
