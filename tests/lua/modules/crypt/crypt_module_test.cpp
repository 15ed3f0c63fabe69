/*
 * Checks the Lua module `client.crypt` against fixed bytes, round trips and exact error texts. The
 * fixture defines `hex`, `unhex` and `check` as globals, and most tests are tables of cases for
 * `check`, which calls a function of the module by name under `pcall`. Binary results are compared
 * as hex, so that a mismatch can be read in the failure message. The long base64 texts are
 * compared with a slow encoder written in Lua instead.
 */
#include "support/game_test.h"

namespace quorlen {
namespace {

class CryptModule : public GameTest {
 protected:
  CryptModule() {
    // A case's arguments run from its third entry to `n`. `#case` is unreliable where an argument
    // is nil, so such cases give `n`, counted from the expected text: {expected, "desencode",
    // "short", nil, n = 4} passes "short" and nil. The text after "error: " is found as plain
    // text, not as a Lua pattern. The parentheses around `gsub` drop its second result, the number
    // of replacements.
    Lua(R"lua(
      crypt = require "client.crypt"
      function hex(bytes) return (bytes:gsub(".", function(c) return ("%02x"):format(c:byte()) end)) end
      function unhex(text) return (text:gsub("..", function(d) return string.char(tonumber(d, 16)) end)) end
      -- Each case is {expected hex, or "error: " and a text, function name, arguments...}.
      function check(cases)
        for i, case in ipairs(cases) do
          local ok, got = pcall(crypt[case[2]], table.unpack(case, 3, case.n or #case))
          local expected = case[1]
          if expected:sub(1, 7) == "error: " then
            assert(not ok and got:find(expected:sub(8), 1, true), "case " .. i .. ": " .. tostring(got))
          else
            assert(ok and hex(got) == expected, "case " .. i .. ": " .. tostring(ok and hex(got) or got))
          end
        end
      end)lua");
  }
};

TEST_F(CryptModule, GivesTheDocumentedBytes) {
  // The numbers for dhexchange are eight bytes, lowest first: 7 gives 2d 31 01, which is 78125 or
  // 5 to the 7th, and 11 gives 5 to the 11th. Each side's secret from the other's result is the
  // same. A full block still gets padding, so lengths 0 to 7 encrypt to 8 bytes and 8 to 15 to 16.
  // The loop's texts end in 0x80 or 0, the very bytes that ISO 7816-4 padding uses, so only the
  // padding's own marker may be removed.
  Lua(R"lua(
    local key, pkcs7 = "k3y-8byt", crypt.padding.pkcs7
    assert(crypt.padding.iso7816_4 == 0 and pkcs7 == 1)
    check {
      {"f8551d3d8d576bd6", "hashkey", "player42"}, {"05150000a7c6674e", "hashkey", ""},
      {hex("007f80ff"), "hexencode", unhex("007f80ff")}, {"c0ffee", "hexdecode", "c0ffee"}, {"", "hexdecode", ""},
      {hex("c3Byb3RvIQ=="), "base64encode", "sproto!"}, {hex("sproto!"), "base64decode", "c3Byb3RvIQ"},
      {hex("sproto!"), "base64decode", "c3By\nb3Rv*IQ=="},
      {"4fbcd279927545b5", "desencode", key, "abc"}, {"9b62359a84f10136", "desencode", key, ""},
      {"4810dc67f7ff80a547204351161826e9", "desencode", key, "abcdefgh", pkcs7},
      {"4810dc67f7ff80a547204351161826e9", "desencode", key, "abcdefgh", "1"},
      {"4810dc67f7ff80a547204351161826e9", "desencode", key, "abcdefgh", 1.0},
      {hex("abc"), "desdecode", key, unhex("4fbcd279927545b5")},
      {hex("abcdefgh"), "desdecode", key, unhex("4810dc67f7ff80a547204351161826e9"), pkcs7},
      {"9651b1569b264e04", "hmac64", unhex("1020304050607080"), "sessKEY!"},
      {"36515dfcea256894", "hmac64_md5", unhex("1020304050607080"), "sessKEY!"},
      {"2d31010000000000", "dhexchange", unhex("0700000000000000")},
      {"dd0ee90200000000", "dhexchange", unhex("0b00000000000000")},
      {"44afaaf16d31a5d4", "dhsecret", unhex("dd0ee90200000000"), unhex("0700000000000000")},
      {"44afaaf16d31a5d4", "dhsecret", unhex("2d31010000000000"), unhex("0b00000000000000")},
      {"846980c31e1a8765", "hmac_hash", "sessKEY!", "login:42"},
      {"02ab610f42452d706ba305f258e0f91fd271be3b", "sha1", "reference"},
      {"a9993e364706816aba3e25717850c26c9cd0d89d", "sha1", "abc"},
      {"d399ee7220448ae3e41d547804291b39302cedc7", "hmac_sha1", "k", "msg"},
      {"69676d6e6e", "xor_str", "hello", unhex("0102")}, {"", "xor_str", "", "k"},
      -- Numbers are read as Lua's text for them.
      {hex(hex("10")), "hexencode", 10}, {hex(hex("1.5")), "hexencode", 1.5}, {hex(hex("-0.0")), "hexencode", -0.0},
      {hex(crypt.hashkey("42")), "hashkey", 42},
    }
    local text = ""
    for length = 0, 17 do
      for mode = 0, 1 do
        assert(crypt.desdecode(key, crypt.desencode(key, text, mode), mode) == text)
        assert(#crypt.desencode(key, text, mode) == length - length % 8 + 8)
      end
      text = text .. string.char(length % 2 == 0 and 0x80 or 0)
    end
    for _ = 1, 100 do
      local random = crypt.randomkey()
      assert(#random == 8 and random ~= ("\0"):rep(8))
    end
  )lua");
}

// A base64 digit carries 6 bits, so a last group of one digit cannot hold a byte, and groups of
// two or three leave 4 or 2 bits over, which must be zero. "QQ" is 010000 010000, the byte 0x41
// and 0000; "QR==" leaves 0001 and is refused.
TEST_F(CryptModule, DecodesHexAndBase64AsDocumented) {
  // Characters outside the alphabet are skipped, which is why "----" decodes to nothing, but "="
  // counts: it may only complete the last group. Hex is stricter, with lower-case digits only and
  // nothing skipped. The bad pairs include the neighbours of the valid ranges, such as "g" after
  // "f" and "`" before "a".
  Lua(R"lua(
    check {
      {hex("A"), "base64decode", "QQ"}, {hex("A"), "base64decode", "QQ="}, {hex("A"), "base64decode", "QQ=="},
      {hex("AB"), "base64decode", "QUI"}, {hex("AB"), "base64decode", "QUI="},
      {hex("ABC"), "base64decode", "\nQUJD"}, {hex("ABC"), "base64decode", "QU JD"}, {hex("ABC"), "base64decode", "Q*U*J*D"},
      {hex("ABC"), "base64decode", "QUJD\n"}, {"", "base64decode", "----"}, {hex("A"), "base64decode", "QQ==\r\n"},
      {"", "base64decode", ""},
    }
    for _, text in ipairs {"Q", "Q===", "QQ===", "QUJD=", "=QUJD", "QU=D", "QQ=a", "QR==", "QUK=", "QQ==QUJD",
                           "c3Byb3RvIR=="} do
      fails("Invalid base64 text", crypt.base64decode, text)
    end
    for _, text in ipairs {"0g", "g0", "gg", "[\\", "`_", "0W", "ABCD", "FF", "0x"} do
      fails("Invalid hex text", crypt.hexdecode, text)
    end
    fails("Invalid hex text size 3", crypt.hexdecode, "abc")
  )lua");
}

// Long texts, which are read four digits at a time until something else comes, read as the short ones do.
TEST_F(CryptModule, ReadsAndWritesLongBase64AsShort) {
  // `reference` joins up to three bytes into 24 bits and writes one digit more than it has bytes,
  // then "=". For "A" the digits are 16 and 16, giving "QQ==". The parts grow by 37 bytes a round,
  // so their lengths take each remainder by 3, and line breaks after each 1 to 9 digits shift
  // where a group of four is interrupted. The bad texts have 400 good digits first, so the fault
  // is met well inside a long read.
  Lua(R"lua(
    local digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    -- One group of three bytes at a time, as the standard writes them.
    local function reference(data)
      return (data:gsub("..?.?", function(group)
        local a, b, c = group:byte(1, 3)
        local bits = a << 16 | (b or 0) << 8 | (c or 0)
        local text = ""
        for i = 0, 3 do
          local digit = (bits >> (18 - 6 * i) & 63) + 1
          text = text .. (i <= #group and digits:sub(digit, digit) or "=")
        end
        return text
      end))
    end
    local bytes = {}
    for i = 1, 3000 do bytes[i] = string.char((i * 7919 + (i >> 3)) % 256) end
    local data = table.concat(bytes)
    for length = 0, 70 do
      local part = data:sub(1, length * 37 % 3000)
      local text = crypt.base64encode(part)
      assert(text == reference(part) and crypt.base64decode(text) == part, length)
      assert(crypt.base64decode((text:gsub("(" .. ("."):rep(length % 9 + 1) .. ")", "%1\r\n"))) == part, length)
    end
    local long = ("QUJD"):rep(100)
    assert(crypt.base64decode(long .. "QQ") == ("ABC"):rep(100) .. "A")
    assert(crypt.base64decode(long .. "*" .. long .. "QUI=") == ("ABC"):rep(200) .. "AB")
    for _, text in ipairs {long .. "QQ==" .. long, long .. "Q", long .. "QU=D" .. long, long .. "QR==",
                           long .. "=" .. long} do
      fails("Invalid base64 text", crypt.base64decode, text)
    end
  )lua");
}

TEST_F(CryptModule, NamesWhatIsWrongWithItsArguments) {
  // Where two arguments are wrong, the message tells which is checked first: the key's size before
  // the text, the text's type before the padding mode, the crypt text's length before the mode.
  // Cutting an encrypted text to its first 8 bytes removes the padding block, so the last byte of
  // the data is read as padding: 9 is more than a block and 0 is no count in PKCS#7, and 8 is
  // neither 0 nor 0x80 in ISO 7816-4.
  Lua(R"lua(
    local key, zero = "k3y-8byt", ("\0"):rep(8)
    check {
      {"error: Invalid key size 5, need 8 bytes", "desencode", "short", "x"},
      {"error: Invalid key size 5, need 8 bytes", "desencode", "short", nil, n = 4},
      {"error: Invalid key size 0, need 8 bytes", "desdecode", "", "12345678"},
      {"error: Invalid padding mode 2", "desencode", key, "x", 2},
      {"error: Invalid padding mode -1", "desdecode", key, "12345678", -1},
      {"error: bad argument #3 to 'client.crypt.desencode' (number has no integer representation)",
       "desencode", key, "x", 1.5},
      {"error: (number expected, got string)", "desencode", key, "x", "pkcs7"},
      {"error: (string expected, got nil)", "desencode", key, nil, 9, n = 5},
      {"error: Invalid des crypt text length 7", "desdecode", key, "1234567"},
      {"error: Invalid des crypt text length 0", "desdecode", key, "", 5},
      {"error: Invalid des crypt text", "desdecode", key, crypt.desencode(key, "abc", 0), 1},
      {"error: Invalid des crypt text", "desdecode", key, crypt.desencode(key, "abcdefgh", 1), 0},
      {"error: Invalid des crypt text", "desdecode", key, crypt.desencode(key, "\1\2\3\4\5\6\7\9", 1):sub(1, 8), 1},
      {"error: Invalid des crypt text", "desdecode", key, crypt.desencode(key, "1234567\0", 1):sub(1, 8), 1},
      {"error: Invalid des crypt text", "desdecode", key, crypt.desencode(key, "1234567\8", 1):sub(1, 8), 0},
      {"error: Can't be 0", "dhexchange", zero}, {"error: Invalid dh uint64 key", "dhexchange", "short"},
      {"error: Can't be 0", "dhsecret", unhex("0700000000000000"), zero},
      {"error: Invalid uint64 x", "hmac64", "short", "sessKEY!"}, {"error: Invalid uint64 y", "hmac64_md5", key, "y"},
      {"error: Invalid uint64 y", "dhsecret", key, "y"}, {"error: Invalid uint64 key", "hmac_hash", "short", "x"},
      -- A bad first operand is named before the second is read.
      {"error: Invalid uint64 x", "hmac64", "short"}, {"error: Invalid uint64 x", "hmac64_md5", "short", {}},
      {"error: Invalid uint64 x", "dhsecret", "", nil, n = 4}, {"error: Invalid uint64 key", "hmac_hash", "short"},
      {"error: Invalid uint64 key", "hmac_hash", "", true}, {"error: (string expected, got no value)", "dhsecret", key},
      {"error: (string expected, got table)", "hmac_hash", key, {}},
      {"error: Can't xor empty string", "xor_str", "abc", ""},
      {"error: (string expected, got no value)", "sha1"}, {"error: (string expected, got table)", "hexencode", {}},
      {"error: (string expected, got boolean)", "hmac_sha1", "k", true},
    }
    -- Errors raised by the module name the calling line.
    fails("test:", function() crypt.xor_str("abc", "") end)
    assert(crypt.md5 == nil and crypt.hmac_md5 == nil)
  )lua");
}

}  // namespace
}  // namespace quorlen
