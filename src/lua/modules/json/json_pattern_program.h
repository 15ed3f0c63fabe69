#pragma once

// A compiled pattern: the states of an automaton whose long repetitions of one character are counted, not written out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lua/modules/json/json_pattern.h"

namespace quorlen::json::pattern {

constexpr uint32_t kNone = ~0u;
// The most a counted repetition may have, for `x{n,}`.
constexpr uint32_t kEndless = ~0u;
// A text's byte that does not begin a character, or a character cut short: only `.` and negated classes match it.
constexpr char32_t kIllFormed = 0x110000;

// Sorted ranges of characters, each a first and a last.
using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// The characters of the Unicode property that `\p{name}` names: a general category by any of its names (`L`, `Letter`,
// `Lu`, `digit`), or `General_Category=`, `gc=`, `Script=`, `sc=`, `Script_Extensions=` or `scx=` and any name of one
// of its values (`Script=Greek`, `sc=Han`). False where it names none, saying why in `why`.
bool PropertyRanges(std::string_view name, Ranges& ranges, const char*& why);

// Whether `c` may stand in a group's name, as its first character or after it: `$`, `_`, and the characters that
// Unicode lets begin or continue an identifier.
bool IsIdentifierCharacter(char32_t c, bool first);

// The white space and line terminators of `\s`.
const Ranges& SpaceRanges();

// Reads the character at `at` and moves past it. A sequence that is not UTF-8 reads as `kIllFormed`, once for the
// longest start of a character that it holds, else once for its byte.
char32_t NextCharacter(std::string_view text, size_t& at);

// Whether `c` is a character of `\w`.
inline bool IsWord(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The characters that one state matches.
struct CharacterSet {
  uint64_t ascii[2] = {};
  // Beyond ASCII: a run of `Program::ranges`, sorted, apart, and each a first and last character.
  uint32_t begin = 0, end = 0;
};

struct State {
  enum Kind : uint8_t { kCharacter, kSplit, kCount, kMatch, kAssert };
  // What a kAssert state asks of the place between two characters.
  enum Test : uint8_t { kAlways, kTextStart, kTextEnd, kWordBoundary, kNotWordBoundary };
  Kind kind = kMatch;
  Test test = kAlways;
  // kSplit leads to `out` and `other`; kCharacter and kCount lead to `out` past their characters, kAssert without one.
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
  // Whether every match must begin at the text's start, and whether the pattern is empty, which every text matches.
  bool fromStart = false, empty = false;

  // The characters fall into kinds that no state tells apart, and that `\b` cannot either: the kind of `c` is the
  // number of `bounds` at or below it, less one. ASCII's are in a table.
  std::vector<char32_t> bounds;
  std::array<uint16_t, 128> asciiKind{};
  // Which pattern this is, among all compiled in the process, to find its cached states by.
  uint64_t id = 0;

  bool Has(uint32_t set, char32_t c) const;
  uint32_t KindOf(char32_t c) const;
};

class CompiledPattern final : public Pattern {
 public:
  explicit CompiledPattern(Program program) : _program(std::move(program)) {}

  Found Search(std::string_view text, uint64_t& budget) const override;
  size_t States() const override { return _program.states.size(); }

 private:
  const Program _program;
};

}  // namespace quorlen::json::pattern
