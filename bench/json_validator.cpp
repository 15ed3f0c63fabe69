#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench.h"
#include "lua/modules/json/json_dom.h"
#include "lua/modules/json/json_validator.h"

namespace quorlen::bench {
namespace {

// A schema and a document, held both as ours and as the JSON library's, with a validation of each that must give
// `valid`.
struct Case {
  Case(const std::string& schemaText, const std::string& documentText, bool valid) : valid(valid) {
    if (json::ParseInto(schema, schemaText).IsError() || json::ParseInto(document, documentText).IsError())
      std::abort();
    compiled = std::make_unique<json::CompiledSchema>(schema);
    theirSchemaText.Parse(schemaText.c_str());
    theirDocument.Parse(documentText.c_str());
    if (theirSchemaText.HasParseError() || theirDocument.HasParseError()) std::abort();
    theirs = std::make_unique<rapidjson::SchemaDocument>(theirSchemaText);
  }

  Action Ours() const {
    return [this] {
      if (compiled->Validate(document).has_value() == valid) std::abort();
    };
  }
  Action Theirs() const {
    return [this] {
      rapidjson::SchemaValidator validator(*theirs);
      if (theirDocument.Accept(validator) != valid) std::abort();
    };
  }

  json::Dom schema, document;
  std::unique_ptr<json::CompiledSchema> compiled;
  rapidjson::Document theirSchemaText, theirDocument;
  std::unique_ptr<rapidjson::SchemaDocument> theirs;
  bool valid;
};

// `levels` objects, each as the member "a" of the one before, each with `width` numbers beside it.
std::string Nested(int levels, int width, int salt = 0) {
  std::string text;
  for (int level = 0; level < levels; ++level) {
    text += "{";
    for (int i = 0; i < width; ++i) text += "\"n" + std::to_string(i) + "\":" + std::to_string(level + i + salt) + ",";
    text += "\"a\":";
  }
  text += "null";
  text.append(levels, '}');
  return text;
}

// The most memory that `work` holds at once, in a child process that starts with what this one has given back.
double PeakBytes(const Action& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    const auto resident = [](const char* field) {
      std::ifstream status("/proc/self/status");
      std::string word;
      while (status >> word && word != field) {
      }
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    };
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = resident("VmRSS:");
    work();
    const double peak = resident("VmHWM:") - before;
    if (write(pipe[1], &peak, sizeof peak) != sizeof peak) std::_Exit(1);
    std::_Exit(0);
  }
  close(pipe[1]);
  double peak = 0;
  if (read(pipe[0], &peak, sizeof peak) != sizeof peak) std::abort();
  close(pipe[0]);
  waitpid(child, nullptr, 0);
  return peak;
}

// `enum` and `uniqueItems` read each value once per validation, so that they cost what the library's validator does.
const Benchmark kJsonEnumAndUniqueItems("json schema enum and uniqueItems", [] {
  // Each item meets 100 branches, each of which reads the item whole: the library's validator reads it once for each.
  std::string branches;
  for (int i = 0; i < 100; ++i)
    branches +=
        std::string(i ? "," : "") + "{\"not\":{\"enum\":[" + std::to_string(-1 - i) + ",[" + std::to_string(i) + "]]}}";
  std::string items = "[";
  for (int i = 0; i < 110; ++i) items += (i ? "," : "") + Nested(10, 20, i);
  items += "]";
  const Case enums("{\"items\":{\"allOf\":[" + branches + "]}}", items, true);
  AtMost("100 enum branches over 110 items 10 deep (197 KB), ours / the library's",
         Ratio(enums.Ours(), enums.Theirs(), 5), 1.0);

  const std::string deep = Nested(1000, 30);
  const Case unique(R"({"uniqueItems":true})", "[" + deep + "," + deep + "]", false);
  AtMost("uniqueItems of two equal 1,000-deep objects (612 KB), ours / the library's",
         Ratio(unique.Ours(), unique.Theirs(), 5), 1.0);

  // Distinct objects of one shape, whose members differ in one value alone.
  std::string objects = "[";
  for (int i = 0; i < 2048; ++i) {
    objects += i ? ",{" : "{";
    for (int m = 0; m < 24; ++m)
      objects += "\"member" + std::to_string(m) + "\":" + std::to_string(m == i % 24 ? 1000 + i : m) + ",";
    objects += "\"name\":\"object\"}";
  }
  objects += "]";
  const Case many(R"({"items":{"type":"object"},"uniqueItems":true})", objects, true);
  AtMost("uniqueItems of 2,048 objects (985 KB), ours / the library's", Ratio(many.Ours(), many.Theirs(), 5), 1.0);
  std::string failing;
  for (int i = 0; i < 4; ++i) failing += R"({"uniqueItems":true,"minItems":5000},)";
  const Case five(R"({"anyOf":[)" + failing + R"({"uniqueItems":true}]})", objects, true);
  AtMost("five uniqueItems of them under anyOf, ours / the library's", Ratio(five.Ours(), five.Theirs(), 5), 1.0);
});

// The verdicts that a validation keeps hold memory in proportion to the document, whatever the schema shares.
const Benchmark kJsonSharedVerdicts("json schema shared verdicts", [] {
  std::string definitions, references;
  for (int i = 0; i < 50; ++i) {
    definitions +=
        (i ? ",\"d" : "\"d") + std::to_string(i) + "\":{\"type\":\"array\",\"maxItems\":" + std::to_string(i + 1) + "}";
  }
  for (int i = 0; i < 100; ++i)
    references += (i ? "," : "") + ("{\"$ref\":\"#/definitions/d" + std::to_string(i % 50) + "\"}");
  std::string arrays = "[";
  for (int i = 0; i < 300000; ++i) arrays += i ? ",[]" : "[]";
  arrays += "]";
  const std::string schema = "{\"definitions\":{" + definitions + "},\"items\":{\"allOf\":[" + references + "]}}";
  const Case empty(schema, arrays, true);
  AtMost(std::to_string(schema.size() / 1024) + " KB schema over 900 KB of empty arrays, time ours / the library's",
         Ratio(empty.Ours(), empty.Theirs(), 3), 1.0);
  AtMost("the same, peak memory ours / the document's text", PeakBytes(empty.Ours()) / arrays.size(), 1.0);

  // Arrays with content keep a verdict for each shared schema that judges them.
  std::string full = "[";
  for (int i = 0; i < 300000; ++i) full += i ? ",[0]" : "[0]";
  full += "]";
  const Case kept(R"({"definitions":{"a":{"maxItems":5},"b":{"minItems":1}},
      "items":{"allOf":[{"$ref":"#/definitions/a"},{"$ref":"#/definitions/b"},{"$ref":"#/definitions/a"},
      {"$ref":"#/definitions/b"}]}})",
                  full, true);
  // The library's validator keeps no verdicts, and holds next to nothing here: the bound is the document's own memory.
  const auto timeAndMemory = [](const std::string& name, const Case& each, const std::string& text) {
    AtMost(name + ", time ours / the library's", Ratio(each.Ours(), each.Theirs(), 3), 1.0);
    const double held = PeakBytes([&] {
      json::Dom document;
      json::ParseInto(document, text);
    });
    AtMost("the same, peak memory ours / the document as held", PeakBytes(each.Ours()) / held, 4.0);
  };
  timeAndMemory("two shared schemas over 300,000 arrays of one item", kept, full);

  // Messages of six kinds under a `oneOf` of six shared definitions, each with three shared checks of its own: nine
  // verdicts on each message of two values, more than the cache holds, which it gives up rather than refuse.
  const char* const kinds[] = {"chat", "move", "trade", "quest", "party", "mail"};
  const std::string checks = R"({"$ref":"#/definitions/c0"},{"$ref":"#/definitions/c1"},{"$ref":"#/definitions/c2"})";
  std::string kindsSchema =
      R"({"definitions":{"c0":{"type":"object"},"c1":{"required":["kind"]},"c2":{"maxProperties":4})";
  std::string oneOf;
  for (int k = 0; k < 6; ++k) {
    kindsSchema += ",\"k" + std::to_string(k) + "\":{\"allOf\":[" + checks +
                   "],\"properties\":{\"kind\":{\"enum\":[\"" + kinds[k] + "\"]}}}";
    oneOf += (k ? "," : "") + ("{\"$ref\":\"#/definitions/k" + std::to_string(k) + "\"}");
  }
  kindsSchema +=
      R"(},"properties":{"messages":{"items":{"oneOf":[)" + oneOf + R"(]}},"last":{"anyOf":[)" + oneOf + "]}}}";
  std::string messages = R"({"messages":[)";
  for (int i = 0; i < 200000; ++i)
    messages += (i ? R"(,{"kind":")" : R"({"kind":")") + std::string(kinds[i % 6]) + "\"}";
  messages += R"(],"last":{"kind":"mail"}})";
  timeAndMemory("six shared kinds under oneOf over 200,000 messages", Case(kindsSchema, messages, true), messages);
});

}  // namespace
}  // namespace quorlen::bench
