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

  // Compiles `source`, or gives null and says why in `why`. The dialect is the JSON library's own: what it takes means
  // the same here, and what it refuses is refused; besides, counts of one character or class reach far beyond its
  // own, and a repetition of what may match nothing is matched soundly. A pattern holds at most 65,536 states, and its
  // counts of one character add up to at most 1,048,576.
  static std::unique_ptr<const Pattern> Compile(std::string_view source, std::string& why);

  // Whether the pattern matches anywhere in `text`, as a schema's pattern does: anywhere unless it has `^` or `$`, and
  // over one character or more unless the text has none. A text's bytes that are not UTF-8 are characters that only
  // `.` and negated classes match. Each step of matching takes one from `budget`, which one validation shares among
  // all its patterns; where it would run out, the search stops. Steps are a few per character for each state that a
  // match could be in.
  virtual Found Search(std::string_view text, uint64_t& budget) const = 0;
};

}  // namespace quorlen::json
