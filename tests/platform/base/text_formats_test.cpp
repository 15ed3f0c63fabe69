/*
 * Checks composite format strings and the decoding of bytes by their mark, with tables of inputs
 * and results.
 */
#include <gtest/gtest.h>

#include "platform/base/composite_format.h"
#include "platform/base/encoding.h"
#include "platform/base/errors.h"

namespace quorlen {
namespace {

using namespace std::string_literals;

TEST(CompositeFormat, FillsAlignsAndStyles) {
  const std::vector<FormatArgument> arguments{"日志"s, int64_t{-42}, 1234.125, int64_t{255}};
  // 1234.125 is exact in binary, so F2 giving 1234.13 shows that this half is rounded up, not to
  // the even digit.
  const std::pair<const char*, const char*> cases[] = {
      {"{{{0}}} {1} {2} {0:D3}", "{日志} -42 1234.125 日志"},
      {"[{0,4}|{1,-5}|{3,6:X4}]", "[  日志|-42  |  00FF]"},
      {"{1:D3} {3:x} {3:F1} {2:F2} {2:N1} {3:P0}", "-042 ff 255.0 1234.13 1,234.1 25,500 %"},
      {"{1:0000} {2:#,0.0###} {3:0.##}", "-0042 1,234.125 255"}};
  for (const auto& [format, text] : cases) EXPECT_EQ(FormatComposite(format, arguments), text);
  for (const char* bad :
       {"{4}", "{-1}", "{", "}", "{}", "{a}", "{0,}", "{0,999999999}", "{2:D}", "{1:F999}", "{1:Q}"}) {
    EXPECT_THROW(FormatComposite(bad, arguments), FormatError) << bad;
  }
}

TEST(Decoding, FollowsTheMarkAndReplacesWhatIsMalformed) {
  // FF FE 00 00 marks UTF-32 but begins like the mark of UTF-16, so the longer one must be tried
  // first. In the third row D83D lacks its second half and the last 4E its second byte, and each
  // becomes one U+FFFD.
  const std::pair<std::string, const char*> cases[] = {{"\xEF\xBB\xBFé中😀", "é中😀"},
                                                       {"\xFF\xFE\x2D\x4E\x3D\xD8\x00\xDE"s, "中😀"},
                                                       {"\xFE\xFF\xD8\x3D\x00\x61\x4E"s, "\uFFFDa\uFFFD"},
                                                       {"\xFF\xFE\0\0\x00\xF6\x01\0"s, "😀"},
                                                       {"a\xFF-\xE4\xB8", "a\uFFFD-\uFFFD"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(DecodeMarked(bytes), text);
}

}  // namespace
}  // namespace quorlen
