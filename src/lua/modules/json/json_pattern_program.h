#pragma once

// A compiled pattern: the states of an automaton whose repetitions of one character are counted, not written out.

#include <cstdint>
#include <string_view>
#include <vector>

#include "lua/modules/json/json_pattern.h"

namespace quorlen::json::pattern {

constexpr uint32_t kNone = ~0u;
// The most a counted repetition may have, for `x{n,}`.
constexpr uint32_t kEndless = ~0u;
// A text's byte that does not begin a character, or a character cut short: only `.` and negated classes match it.
constexpr char32_t kIllFormed = 0x110000;

// Reads the character at `at` and moves past it. A sequence that is not UTF-8 reads as `kIllFormed`, once for the
// longest start of a character that it holds, else once for its byte.
char32_t NextCharacter(std::string_view text, size_t& at);

// The characters that one state matches.
struct CharacterSet {
  uint64_t ascii[2] = {};
  // Beyond ASCII: a run of `Program::ranges`, sorted, apart, and each a first and last character.
  uint32_t begin = 0, end = 0;
};

struct State {
  enum Kind : uint8_t { kCharacter, kSplit, kCount, kMatch };
  Kind kind = kMatch;
  // kSplit leads to `out` and `other`; kCharacter and kCount lead to `out` past their characters.
  uint32_t out = kNone, other = kNone;
  uint32_t set = kNone;
  // kCount: `set` between `least` and `most` times, one after another; `slot` is its own among the counts.
  uint32_t least = 0, most = 0, slot = 0;
};

struct Program {
  std::vector<State> states;
  std::vector<CharacterSet> sets;
  std::vector<char32_t> ranges;
  uint32_t start = kNone, counts = 0;
  // Whether a match must begin at the text's start, or end at its end.
  bool fromStart = false, toEnd = false;

  bool Has(uint32_t set, char32_t c) const;
};

class CompiledPattern final : public Pattern {
 public:
  explicit CompiledPattern(Program program) : _program(std::move(program)) {}

  Found Search(std::string_view text, uint64_t& budget) const override;

 private:
  const Program _program;
};

}  // namespace quorlen::json::pattern
