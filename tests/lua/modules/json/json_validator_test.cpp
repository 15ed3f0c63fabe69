#include "lua/modules/json/json_validator.h"

#include <fmt/format.h>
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

std::string References(int from, int count, int every = 1 << 30) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i ? "," : "") + ("{\"$ref\":\"#/definitions/d" + std::to_string(from + i % every) + "\"}");
  return text;
}

// The verdicts a validation keeps stay within a few slots for each value of the document, and past them the oldest
// give way: schemas whose values meet many shared schemas validate all the same. A value without content keeps none
// beyond its own judgment. A child process runs under a limit of its address space.
TEST(JsonValidator, KeepsVerdictsInProportionToTheDocument) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized build cannot run under a limit of its address space";
#endif
  std::string schemaText = R"({"definitions":{)";
  const int shared = 100, items = 100000;
  for (int i = 0; i < shared; ++i) schemaText += (i ? "," : "") + ("\"d" + std::to_string(i) + "\":{\"maxItems\":5}");
  // Each twice, so that each is shared.
  schemaText += R"(},"items":{"allOf":[)" + References(0, 2 * shared, shared) + "]}}";
  const Dom schema = Parsed(schemaText);
  const CompiledSchema compiled(schema);
  std::string empty = "[", full = "[";
  for (int i = 0; i < items; ++i) empty += i ? ",[]" : "[]", full += i ? ",[0]" : "[0]";
  const Dom emptyArrays = Parsed(empty + "]"), fullArrays = Parsed(full + "]");

  // Messages of six kinds, each of which one of six shared definitions takes, each of those with three shared checks
  // of its own: nine verdicts on each message, of two values.
  const char* const kinds[] = {"chat", "move", "trade", "quest", "party", "mail"};
  std::string messageSchema = R"({"definitions":{"d0":{"type":"object"},"d1":{"required":["kind"]},)"
                              R"("d2":{"maxProperties":4})";
  for (int k = 0; k < 6; ++k) {
    messageSchema += fmt::format(R"(,"d{}":{{"allOf":[{}],"properties":{{"kind":{{"enum":["{}"]}}}}}})", k + 3,
                                 References(0, 3), kinds[k]);
  }
  messageSchema += R"(},"properties":{"messages":{"items":{"oneOf":[)" + References(3, 6) + R"(]}},"last":{"anyOf":[)" +
                   References(3, 6) + "]}}}";
  const Dom messages = Parsed(messageSchema);
  const CompiledSchema compiledMessages(messages);
  const auto document = [&](const char* odd) {
    std::string text = R"({"messages":[)";
    for (int i = 0; i < 20000; ++i) {
      text += fmt::format(R"({}{{"kind":"{}"}})", i ? "," : "", i == 12345 && odd ? odd : kinds[i % 6]);
    }
    return Parsed(text + R"(],"last":{"kind":"mail"}})");
  };
  const Dom good = document(nullptr), unknown = document("news");
  EXPECT_EXIT(
      {
        LimitAddressSpace(64 << 20);
        if (compiled.Validate(emptyArrays) || compiled.Validate(fullArrays)) std::_Exit(1);
        if (compiledMessages.Validate(good)) std::_Exit(2);
        const auto failure = compiledMessages.Validate(unknown);
        if (!failure || failure->keyword != "oneOf" || failure->pointer != "#/messages/12345") std::_Exit(3);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  const Dom fewer = Parsed(R"({"definitions":{"a":{"maxItems":5},"b":{"minItems":1}},
      "items":{"allOf":[{"$ref":"#/definitions/a"},{"$ref":"#/definitions/b"},{"$ref":"#/definitions/a"}]}})");
  EXPECT_FALSE(CompiledSchema(fewer).Validate(fullArrays));
}

// Each level of `twice` applies the next twice to one value, which only a kept verdict keeps from doubling the work at
// each level: the verdict just kept survives however full the cache is of others. The name pattern is matched once
// for each visit of a level, so the patterns' budget counts the visits.
TEST(JsonValidator, KeepsTheVerdictJustWorkedOutWhenTheCacheIsFull) {
  const int shared = 100, levels = 1000;
  std::string schemaText = R"({"definitions":{"twice":{"properties":{"a":{"$ref":"#/definitions/twice"}},)"
                           R"("patternProperties":{"a":{"$ref":"#/definitions/twice"}}})";
  for (int i = 0; i < shared; ++i) schemaText += ",\"d" + std::to_string(i) + "\":{\"maxItems\":5}";
  schemaText += R"(},"properties":{"flood":{"items":{"allOf":[)" + References(0, 2 * shared, shared) +
                R"(]}},"deep":{"$ref":"#/definitions/twice"}}})";
  const Dom schema = Parsed(schemaText);
  const CompiledSchema compiled(schema);
  std::string deep;
  for (int i = 0; i < levels; ++i) deep += R"({"a":)";
  deep += "1" + std::string(levels, '}');
  // Without a flood, and after one of a million verdicts, ten times what the cache holds.
  for (const int flood : {0, 10000}) {
    std::string text = R"({"flood":[)";
    for (int i = 0; i < flood; ++i) text += i ? ",[0]" : "[0]";
    const Dom document = Parsed(text + R"(],"deep":)" + deep + "}");
    EXPECT_FALSE(compiled.Validate(document, 16 * levels)) << flood;
  }
}

// A verdict given up must be worked out again: where each level of a schema floods the cache between its two uses of
// the next, the work would double at each level. The validation stops once it has worked out more verdicts than there
// are pairs of a shared schema and a value.
TEST(JsonValidator, StopsWhereVerdictsGivenUpWouldBeWorkedOutAgainWithoutEnd) {
  const int shared = 100, levels = 20;
  std::string schemaText =
      R"({"$ref":"#/definitions/d100","definitions":{"flood":{"allOf":[)" + References(0, 2 * shared, shared) + "]}";
  for (int i = 0; i < shared; ++i) schemaText += ",\"d" + std::to_string(i) + "\":{\"maxItems\":5}";
  // The levels, d100 to d119, each with the flood between its two references to the next; d120 takes everything.
  for (int i = 0; i < levels; ++i) {
    const std::string next = "{\"$ref\":\"#/definitions/d" + std::to_string(shared + i + 1) + "\"}";
    schemaText += fmt::format(R"(,"d{}":{{"allOf":[{},{{"items":{{"$ref":"#/definitions/flood"}}}},{}]}})", shared + i,
                              next, next);
  }
  schemaText += fmt::format(R"(,"d{}":{{}}}}}})", shared + levels);
  const Dom schema = Parsed(schemaText);
  std::string text = "[";
  for (int i = 0; i < 10000; ++i) text += i ? ",[0]" : "[0]";
  const Dom document = Parsed(text + "]");
  try {
    CompiledSchema(schema).Validate(document);
    ADD_FAILURE() << "validated";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "the schema's references meet this document's values too many times to validate it");
  }
}

}  // namespace
}  // namespace quorlen::json
