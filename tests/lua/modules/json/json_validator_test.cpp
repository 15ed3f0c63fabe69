#include "lua/modules/json/json_validator.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "lua/modules/json/json_validator_equal.h"
#include "platform/base/errors.h"
#include "support/process.h"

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

// `levels` objects, each inside the one before, each with `width` numbers beside the next.
std::string Nested(int levels, int width) {
  std::string text;
  for (int level = 0; level < levels; ++level) {
    text += "{";
    for (int i = 0; i < width; ++i) text += "\"n" + std::to_string(i) + "\":" + std::to_string(level * width + i) + ",";
    text += "\"next\":";
  }
  text += "null";
  text.append(levels, '}');
  return text;
}

// A container's hash is worked out once, however often it and the containers around it are hashed, and comparing two
// values reads them without hashing them.
TEST(JsonValidator, HashesEachValueOnce) {
  const int levels = 300, width = 4;
  const Dom a = Parsed(Nested(levels, width)), b = Parsed(Nested(levels, width));
  const uint64_t values = uint64_t{levels} * (width + 1) + 1;
  CanonicalHasher hasher;
  // Innermost first, then outermost first, as `enum` meets them.
  std::vector<const DomValue*> chain;
  for (const DomValue* at = &a; at->IsObject(); at = &(*at)["next"]) chain.push_back(at);
  for (auto at = chain.rbegin(); at != chain.rend(); ++at) hasher.Hash(**at);
  for (const DomValue* at : chain) hasher.Hash(*at);
  EXPECT_EQ(hasher.Hashed(), values);
  EXPECT_EQ(hasher.Kept(), static_cast<size_t>(levels));

  CanonicalHasher comparer;
  EXPECT_TRUE(comparer.Equal(a, b));
  EXPECT_EQ(comparer.Hashed(), 0u);
  // Members of one name are ordered by their values' hashes.
  EXPECT_TRUE(comparer.Equal(Parsed(R"({"k":[1],"k":{"x":2}})"), Parsed(R"({"k":{"x":2},"k":[1]})")));
  EXPECT_FALSE(comparer.Equal(Parsed(R"({"k":[1],"k":[1]})"), Parsed(R"({"k":[1],"k":[2]})")));
}

// The hash is SipHash under a key that input cannot know: values that are equal agree under one key, and every value
// hashes otherwise under another.
TEST(JsonValidator, HashesByAKey) {
  CanonicalHasher::Key first{}, second{};
  randombytes_buf(first.data(), first.size());
  randombytes_buf(second.data(), second.size());
  // Hashes are kept by the address of the value: each value here lives while its hashers do.
  const struct {
    const char* text;
    const char* same;
  } cases[] = {
      {R"("player")", R"("player")"},
      {"1", "1.0"},
      {"-0.0", "-0.0"},
      {"9007199254740993", "9007199254740993"},
      {"null", "null"},
      {"[]", "[]"},
      {"{}", "{}"},
      {R"([1,"a",[true]])", R"([1.0,"a",[true]])"},
      {R"({"a":1,"b":{"c":[2]}})", R"({"b":{"c":[2.0]},"a":1})"},
  };
  for (const auto& each : cases) {
    CanonicalHasher one(first), other(second);
    const Dom value = Parsed(each.text), same = Parsed(each.same);
    EXPECT_EQ(one.Hash(value), one.Hash(same)) << each.text;
    EXPECT_NE(one.Hash(value), other.Hash(value)) << each.text;
  }
  CanonicalHasher one(first);
  uint64_t judged = 0;
  crypto_shorthash(reinterpret_cast<unsigned char*>(&judged), reinterpret_cast<const unsigned char*>("player"), 6,
                   first.data());
  EXPECT_EQ(one.Hash(Parsed(R"("player")")), judged);
  const char* const distinct[] = {"[1,2]",
                                  "[2,1]",
                                  R"({"a":1,"b":2})",
                                  R"({"a":2,"b":1})",
                                  R"({"a":1})",
                                  R"({"b":1})",
                                  R"([[]])",
                                  "[{}]",
                                  "1",
                                  "-1",
                                  "0.0",
                                  "-0.0",
                                  R"("1")",
                                  "null",
                                  "false"};
  std::vector<Dom> values;
  std::set<uint64_t> hashes;
  for (const char* text : distinct) values.push_back(Parsed(text));
  for (const Dom& value : values) hashes.insert(one.Hash(value));
  EXPECT_EQ(hashes.size(), std::size(distinct));
}

// The verdicts a validation keeps stay within a few for each value of the document: a value without content keeps
// none beyond its own judgment, and a schema that would keep more is refused. A child process runs under a limit of
// its address space.
TEST(JsonValidator, KeepsVerdictsInProportionToTheDocument) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized build cannot run under a limit of its address space";
#endif
  std::string schemaText = R"({"definitions":{)";
  const int shared = 100, items = 100000;
  for (int i = 0; i < shared; ++i) schemaText += (i ? "," : "") + ("\"d" + std::to_string(i) + "\":{\"maxItems\":5}");
  schemaText += R"(},"items":{"allOf":[)";
  // Each twice, so that each is shared.
  for (int i = 0; i < 2 * shared; ++i) {
    schemaText += (i ? "," : "") + ("{\"$ref\":\"#/definitions/d" + std::to_string(i % shared) + "\"}");
  }
  schemaText += "]}}";
  const Dom schema = Parsed(schemaText);
  const CompiledSchema compiled(schema);
  std::string empty = "[", full = "[";
  for (int i = 0; i < items; ++i) empty += i ? ",[]" : "[]", full += i ? ",[0]" : "[0]";
  const Dom emptyArrays = Parsed(empty + "]"), fullArrays = Parsed(full + "]");
  EXPECT_EXIT(
      {
        LimitAddressSpace(64 << 20);
        if (compiled.Validate(emptyArrays)) std::_Exit(1);
        try {
          compiled.Validate(fullArrays);
          std::_Exit(2);
        } catch (const Error& error) {
          if (std::string(error.what()) !=
              "the schema's references meet this document's values too many times to validate it")
            std::_Exit(3);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // A few verdicts for each value are kept.
  const Dom fewer = Parsed(R"({"definitions":{"a":{"maxItems":5},"b":{"minItems":1}},
      "items":{"allOf":[{"$ref":"#/definitions/a"},{"$ref":"#/definitions/b"},{"$ref":"#/definitions/a"}]}})");
  EXPECT_FALSE(CompiledSchema(fewer).Validate(fullArrays));
}

}  // namespace
}  // namespace quorlen::json
