#include "lua/modules/json/json_compact_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace quorlen::json {
namespace {

std::string LibraryText(const DomValue& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  EXPECT_TRUE(value.Accept(writer));
  return {buffer.GetString(), buffer.GetSize()};
}

// The text is the JSON library's to the byte: escapes, bytes beyond ASCII, and numbers of every kind as held.
TEST(JsonCompactWriter, WritesAsTheLibraryDoes) {
  const char* const texts[] = {
      R"([null,true,false,0,-0,-0.0,0.0,1.0,1.5,-2.25e-7,1e300,5e-324,1.7976931348623157e308,123456789012345678])",
      R"([2147483647,2147483648,-2147483648,-2147483649,4294967295,4294967296,9223372036854775807,
          9223372036854775808,-9223372036854775808,18446744073709551615,18446744073709551616])",
      R"({"a\"b\\c":"\u0000\u0001\b\t\n\u000b\f\r\u001f /\u007f\u00e9\ud83d\ude00","":{},"x":[[],[{}]]})",
  };
  for (const char* text : texts) {
    Dom dom;
    ASSERT_FALSE(ParseInto(dom, text).IsError()) << text;
    std::string_view written;
    ASSERT_TRUE(WriteCompact(dom, written));
    EXPECT_EQ(written, LibraryText(dom));
  }
  // Long strings of every byte, and many values, so that the room grows while it is written.
  std::mt19937 random(24);
  Dom dom(rapidjson::kArrayType);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 300, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    dom.PushBack(DomValue(bytes.data(), bytes.size(), allocator), allocator);
    dom.PushBack(DomValue(std::ldexp(static_cast<double>(random()), static_cast<int>(random() % 200) - 100)),
                 allocator);
  }
  std::string_view written;
  ASSERT_TRUE(WriteCompact(dom, written));
  EXPECT_EQ(written, LibraryText(dom));

  dom[1].SetDouble(NAN);
  EXPECT_FALSE(WriteCompact(dom, written));
  dom[1].SetDouble(-INFINITY);
  EXPECT_FALSE(WriteCompact(dom, written));
}

}  // namespace
}  // namespace quorlen::json
