#include <memory>
#include <string>

#include "bench.h"
#include "lua/modules/json/json_pattern.h"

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
