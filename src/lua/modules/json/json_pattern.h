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

  // A pattern holds at most this many states.
  static constexpr size_t kMaxStates = size_t{1} << 16;

  // Compiles `source`, or gives null and says why in `why`. The dialect is ECMA-262's with its `u` flag, less what one
  // pass cannot match (back references and lookaround), and with three forms that the JSON library's own matcher
  // reads: `.` is any character, a line feed too; `\` before any ASCII punctuation is that character; and `]` or `}`
  // alone is itself. A pattern holds at most `kMaxStates` states, and its counts of one character add up to at most
  // 1,048,576.
  static std::unique_ptr<const Pattern> Compile(std::string_view source, std::string& why);

  // Whether the pattern matches anywhere in `text`, as a schema's pattern does: anywhere unless `^` or `$` tie it to
  // the text's ends, and over one character or more unless the text has none. A text's bytes that are not UTF-8 are
  // characters that only
  // `.` and negated classes match. Each step of matching takes one from `budget`, which one validation shares among
  // all its patterns; where it would run out, the search stops. Steps are one per character where the states that a
  // match could be in have been met before in this pattern's searches, and else a few for each of those states.
  virtual Found Search(std::string_view text, uint64_t& budget) const = 0;

  // The states it holds, which are what its memory grows with.
  virtual size_t States() const = 0;
};

}  // namespace quorlen::json
