#pragma once

// The regular expressions of a schema's `pattern` and `patternProperties`, matched in time linear in the text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorlen::json {

class Pattern {
 public:
  enum class Found { kNo, kYes, kOverBudget };

  virtual ~Pattern() = default;

  // Compiles `source`, or gives null and says why in `why`.
  static std::unique_ptr<const Pattern> Compile(std::string_view source, std::string& why);

  // Whether the pattern matches anywhere in `text`, as a schema's pattern does. Each step of matching takes one from
  // `budget`, which one validation shares among all its patterns; when it runs out, the search stops.
  virtual Found Search(std::string_view text, uint64_t& budget) const = 0;
};

}  // namespace quorlen::json
