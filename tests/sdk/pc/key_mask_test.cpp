#include "sdk/pc/key_mask.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/mman.h>

#include "platform/base/text.h"
#include "sdk/pc/digit_escapes.h"

namespace quorlen {
namespace {

std::string PercentEncoded(std::string text, int times) {
  for (int time = 0; time < times; ++time) {
    std::string encoded;
    for (const unsigned char c : text) encoded += fmt::format("%{:02X}", c);
    text = std::move(encoded);
  }
  return text;
}

TEST(KeyMask, SeesThroughEveryEscapeItNames) {
  // Base64 keys hold "+", "/" and "=", which escapers treat each in their own way.
  const KeyMask mask({"Zq+Wx/Yv==", "Zq9x1", "p😀", "my pass"});
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Zq+Wx/Yv%3D%3D", "***"},
      {R"(Zq+Wx\/Yv==)", "***"},
      {"a=Zq%2bWx%2FYv%3d%3D&b=1", "a=***&b=1"},
      {R"(Zq\u002BWx\x2fYv&#61;&#x3D;)", "***"},
      {"%u005Aq9x1 %u0070%uD83D%uDE00 \\u0070\\uD83D\\uDE00", "*** *** ***"},
      {"&#00000090;q9x1 &#x00000000005a;q9x1 &#90q9x1", "*** *** ***"},
      {"%26%2390%3Bq9x1 my+pass", "*** ***"},
      // The "+" of a base64 key decoded as a form's blank.
      {"Zq Wx/Yv== Zq%20Wx%2FYv%3D%3D", "*** ***"},
      {PercentEncoded("Zq9x1", 5), "***"},
      {PercentEncoded("Zq9x1", 8), "***"},
      {R"({"openKey":"other","n":"Zq%2BWx%2FYv%3D%3D"})", R"({"openKey":"***","n":"***"})"},
      {"no key + %41 &#65; here", "no key + %41 &#65; here"},
      // C's octal and "\U" escapes, and Lua's decimal ones, which read the same digits otherwise.
      {R"(\132\161\71\170\61 \U0000005Aq9x1 \90\113\57\120\49)", "*** *** ***"},
      {R"(%5C132q9x1 \0132q9x1 \9 \400)", R"(*** \0132q9x1 \9 \400)"},
      // The text is shown as given, each run of bytes that makes a key masked once, whatever layer found it.
      {"Zq9x1Zq9x1 Zq%39x1 %2541%25", "*** *** %2541%25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_EQ(mask(c.text), c.shown);
  }
}

// A backslash and digits is C's octal or Lua's decimal, layer by layer, and escape by escape in the layer that writes
// the key.
TEST(KeyMask, ReadsBackslashDigitsBothWaysInEachLayer) {
  const KeyMask mask({"Zq9x1"});
  for (const auto& [what, text, layers] : DigitEscapesOf("Zq9x1")) {
    SCOPED_TRACE(what);
    EXPECT_EQ(mask("a " + text + " \\53 b"), "a *** \\53 b");
    // A JSON string is a layer too.
    if (layers < 8) {
      EXPECT_EQ(mask(R"({"n":")" + ReplaceAll(text, "\\", "\\\\") + R"("})"), R"({"n":"***"})");
    }
  }
  // A long text beside them is shown as it is.
  const std::string pad(1 << 20, 'x');
  EXPECT_EQ(mask(pad + " " + PercentEncoded("Zq9x1", 8) + " \\53"), pad + " *** \\53");
  // Near misses stay as they are.
  const std::string near = DigitEscaped("Zq9x2", "do") + DigitEscaped("Zq9x2", "od");
  EXPECT_EQ(mask(near), near);
}

// The hall picks the keys: none of them may make the mask see its own work, or cost more than a pass per layer.
TEST(KeyMask, KeysThatMatchTheMaskOrRunLongAreMaskedAsAnyOther) {
  const std::string longKey = std::string(30000, 'a') + "+b";
  const struct {
    std::string key, text, shown;
  } cases[] = {
      {"*", "x*y %2A " + PercentEncoded("z", 8), "x***y *** " + PercentEncoded("z", 8)},
      {"***", "****** %2A%2A%2A", "*** ***"},
      {"%41", "%41 %2541 A", "*** *** A"},
      // A key that spans the marks of a JSON text.
      {"1,2", "[1,2]", "[***]"},
      {longKey, "<" + std::string(30000, 'a') + " b> " + std::string(30000, 'a') + "%2Bb", "<***> ***"},
      {longKey, std::string(30001, 'a') + "+c", std::string(30001, 'a') + "+c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.substr(0, 8));
    EXPECT_EQ(KeyMask({c.key})(c.text), c.shown);
  }
}

TEST(KeyMask, MasksALongTextWholeBeforeCuttingIt) {
  const KeyMask mask({"SECRET"});
  const std::string pad(100000, 'x');
  EXPECT_EQ(mask(R"({"key":"abc","pad":")" + pad + R"("})", 16), R"({"key":"***","pa)");
  EXPECT_EQ(mask(pad + "SECRET", 4), "xxxx");
  EXPECT_EQ(mask("%53ECRET " + pad, 6), "*** xx");
}

// A frame of 15 MiB of which only a start can be read: reading on ends the test.
TEST(KeyMask, ReadsABoundedStartOfALongTextAndMasksWhatThatCannotTell) {
  constexpr size_t kSize = 15 << 20, kReadable = 128 << 10;
  const KeyMask mask({"Zq9x1"});
  const struct {
    std::string start;
    char rest;
    std::string shown;
  } cases[] = {
      {"", 'x', std::string(32, 'x')},
      {R"({"cmd":"x","data":")", 'x', R"({"cmd":"x","data":"xxxxxxxxxxxxx)"},
      // A key's value that runs on past what is read.
      {R"({"cmd":"x","openkey":")", 'x', R"({"cmd":"x","openkey":"***)"},
      // A reference whose digits run on might make the last letter of a key that starts before it.
      {"0123456789&#", '0', "012345***"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    void* const pages = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* const frame = static_cast<char*>(pages);
    std::fill(std::copy(c.start.begin(), c.start.end(), frame), frame + kReadable, c.rest);
    ASSERT_EQ(mprotect(frame + kReadable, kSize - kReadable, PROT_NONE), 0);
    EXPECT_EQ(mask(std::string_view(frame, kSize), 32), c.shown);
    munmap(pages, kSize);
  }
}

}  // namespace
}  // namespace quorlen
