#include <fmt/core.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench.h"
#include "lua/modules/json/json_pattern.h"
#include "platform/base/json_library.h"

namespace quorlen::bench {
namespace {

// `times` searches of `text` with `source`, which must match it all the way to its end.
Action Searches(const char* source, std::string text, int times) {
  std::string why;
  const std::shared_ptr<const json::Pattern> pattern = json::Pattern::Compile(source, why);
  return [pattern, text = std::move(text), times] {
    for (int i = 0; i < times; ++i) {
      uint64_t budget = ~uint64_t{0};
      if (pattern->Search(text, budget) != json::Pattern::Found::kYes) std::abort();
    }
  };
}

using LibraryRegex = rapidjson::internal::GenericRegex<rapidjson::UTF8<>>;

// The same with the JSON library's own matcher, which reads a text to its zero byte.
Action LibrarySearches(const char* source, std::string text, int times) {
  const auto regex = std::make_shared<const LibraryRegex>(source);
  if (!regex->IsValid()) std::abort();
  return [regex, text = std::move(text), times] {
    for (int i = 0; i < times; ++i) {
      if (!regex->Search(text.c_str())) std::abort();
    }
  };
}

// A text of `size` bytes of `unit` over and over, and then `end`.
std::string Filled(std::string_view unit, size_t size, std::string_view end) {
  std::string text;
  while (text.size() + unit.size() <= size) text += unit;
  return text += end;
}

// Twenty `patternProperties` over 20,000 names: each name is searched with every pattern.
Action Names(bool library) {
  std::vector<std::string> sources, names;
  for (int i = 0; i < 20; ++i) sources.push_back(fmt::format("^p{}_[a-z]+[0-9]*$", i));
  for (int i = 0; i < 20000; ++i) names.push_back(fmt::format("p{}_name{}", i % 20, i));
  if (library) {
    std::vector<std::shared_ptr<const LibraryRegex>> regexes;
    for (const std::string& source : sources) regexes.push_back(std::make_shared<const LibraryRegex>(source.c_str()));
    return [regexes, names] {
      size_t found = 0;
      for (const std::string& name : names) {
        for (const auto& regex : regexes) found += regex->Search(name.c_str());
      }
      if (found != names.size()) std::abort();
    };
  }
  std::vector<std::shared_ptr<const json::Pattern>> patterns;
  for (const std::string& source : sources) {
    std::string why;
    patterns.push_back(json::Pattern::Compile(source, why));
  }
  return [patterns, names] {
    size_t found = 0;
    uint64_t budget = ~uint64_t{0};
    for (const std::string& name : names) {
      for (const auto& pattern : patterns) found += pattern->Search(name, budget) == json::Pattern::Found::kYes;
    }
    if (found != names.size()) std::abort();
  };
}

// Against the JSON library's own matcher, on long texts and on many short names.
const Benchmark kJsonPatternsAgainstTheLibrary("json patterns against the library's matcher", [] {
  const size_t megabyte = size_t{1} << 20;
  const std::string letters = Filled("the quick brown fox jumps over the lazy dog ", megabyte, "");
  const std::string plain = Filled("abcdefghijklmnopqrstuvw ", megabyte, "xyz");
  const std::string pairs = Filled("abbcca", megabyte, "d");
  AtMost("^[a-z ]+$ in 1 MB, ours / the library's",
         Ratio(Searches("^[a-z ]+$", letters, 1), LibrarySearches("^[a-z ]+$", letters, 1), 5), 1.0);
  AtMost("xyz in 1 MB, ours / the library's", Ratio(Searches("xyz", plain, 1), LibrarySearches("xyz", plain, 1), 5),
         1.0);
  AtMost("^(ab|bc|ca)+d in 1 MB, ours / the library's",
         Ratio(Searches("^(ab|bc|ca)+d", pairs, 1), LibrarySearches("^(ab|bc|ca)+d", pairs, 1), 5), 1.0);
  AtMost("20 patternProperties over 20,000 names, ours / the library's", Ratio(Names(false), Names(true), 5), 1.0);
});

// The schemas' patterns search in time linear in the text, counted repetitions too: twice the text, twice the time.
const Benchmark kJsonPatterns("json patterns", [] {
  AtMost(
      "^.{0,1024}$ in 1,024 characters / in 512",
      Ratio(Searches("^.{0,1024}$", std::string(1024, 'x'), 400), Searches("^.{0,1024}$", std::string(512, 'x'), 400)),
      2.2);
  AtMost("[a-z]{1,255}$ in 100,000 bytes / in 50,000",
         Ratio(Searches("[a-z]{1,255}$", std::string(100000, 'a'), 4),
               Searches("[a-z]{1,255}$", std::string(50000, 'a'), 4)),
         2.2);
});

}  // namespace
}  // namespace quorlen::bench
