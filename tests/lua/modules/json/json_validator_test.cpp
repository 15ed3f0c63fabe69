#include "lua/modules/json/json_validator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/errors.h"

namespace quorlen::json {
namespace {

Dom Parsed(std::string_view text) {
  Dom dom;
  EXPECT_FALSE(ParseInto(dom, text).IsError()) << text;
  return dom;
}

// The patterns of one validation share its budget: one that runs out stops it, whichever schema reaches the pattern.
TEST(JsonValidator, PatternsShareOneBudget) {
  const Dom schema = Parsed(
      R"({"items": {"anyOf": [{"type": "string", "pattern": "b$"}, {"properties": {"a": {"pattern": "a$"}}}]}})");
  const CompiledSchema compiled(schema);
  const std::string text = std::string(100, 'a');
  const Dom document = Parsed(R"([")" + text + R"(", {"a": ")" + text + R"("}])");
  EXPECT_FALSE(compiled.Validate(document));
  EXPECT_NO_THROW(compiled.Validate(document, 4 * text.size()));
  try {
    compiled.Validate(document, text.size() + 2);
    ADD_FAILURE() << "the budget was enough";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "the schema's patterns take too long to match this document");
  }
  EXPECT_THROW(compiled.Validate(document, 10), Error);
}

}  // namespace
}  // namespace quorlen::json
