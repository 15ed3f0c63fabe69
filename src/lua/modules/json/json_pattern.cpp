// Compiling a pattern. It reads the dialect of the JSON library's own regular expressions, as that library reads it,
// operators and all: a pattern it takes means here what it means there, and one it refuses is refused.

#include "lua/modules/json/json_pattern.h"

#include <algorithm>

#include "lua/modules/json/json_pattern_program.h"

namespace quorlen::json {
namespace {

using pattern::CharacterSet;
using pattern::kEndless;
using pattern::kIllFormed;
using pattern::kNone;
using pattern::Program;
using pattern::State;

// What one compiled pattern may hold: its states, and the repetitions that its counts keep track of while it matches
// (the most of each count, or the least of an endless one), added up.
constexpr uint32_t kMaxStates = 1 << 16;
constexpr uint64_t kMaxCounted = 1 << 20;
// Alternatives of one character each are joined into one set while it stays this small, so that joining costs little.
constexpr size_t kMaxJoinedRanges = 64;

struct Refusal {
  const char* why;
};

// Sorted ranges of characters, each a first and a last.
using Ranges = std::vector<std::pair<char32_t, char32_t>>;

Ranges Normal(Ranges ranges) {
  std::erase_if(ranges, [](const auto& range) { return range.first > range.second; });
  std::ranges::sort(ranges);
  Ranges merged;
  for (const auto& range : ranges) {
    if (!merged.empty() && range.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, range.second);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

// Every character that `ranges` (normal) does not hold, a text's ill-formed bytes among them.
Ranges Complement(const Ranges& ranges) {
  Ranges rest;
  char32_t next = 0;
  for (const auto& [first, last] : ranges) {
    if (first > next) rest.emplace_back(next, first - 1);
    next = last + 1;
  }
  if (next <= kIllFormed) rest.emplace_back(next, kIllFormed);
  return rest;
}

// Builds the automaton as the library parses: operators wait on a stack for their operands, and each operand is a
// fragment whose loose ends are a list threaded through their `out`. A fragment's states are the last ones made.
class Compiler {
 public:
  explicit Compiler(std::u32string_view source) : _source(source) {}

  Program Compile() {
    _atoms.push_back(0);
    while (_at < _source.size()) Read(_source[_at++]);
    while (!_operators.empty()) Pop();
    if (_operands.size() != 1) throw Refusal{_emptyGroup ? "an empty group" : "nothing to match"};
    const Fragment whole = _operands.back();
    Patch(whole.head, NewState(State{}));
    _program.start = whole.start;
    Sets();
    uint64_t counted = 0;
    for (State& state : _program.states) {
      if (state.kind != State::kCount) continue;
      state.slot = _program.counts++;
      counted += state.most == kEndless ? state.least : state.most;
    }
    if (counted > kMaxCounted) throw Refusal{"its counts add up to more than 1048576"};
    return std::move(_program);
  }

 private:
  // In the library's order, which is its precedence: `|` first evaluates the operators below it.
  enum Operator { kZeroOrOne, kZeroOrMore, kOneOrMore, kConcatenation, kAlternation, kLeftParenthesis };

  struct Fragment {
    uint32_t start, head, tail, first;
    // Whether it is one state of kCharacter, which a count can take whole.
    bool single;
  };

  void Read(char32_t c) {
    switch (c) {
      case '^':
        _program.fromStart = true;
        break;
      case '$':
        _program.toEnd = true;
        break;
      case '|':
        while (!_operators.empty() && _operators.back() < kAlternation) Pop();
        _operators.push_back(kAlternation);
        _atoms.back() = 0;
        break;
      case '(':
        _operators.push_back(kLeftParenthesis);
        _atoms.push_back(0);
        _groups.push_back(_operands.size());
        break;
      case ')':
        while (!_operators.empty() && _operators.back() != kLeftParenthesis) Pop();
        if (_operators.empty()) throw Refusal{"an unmatched ')'"};
        _operators.pop_back();
        _atoms.pop_back();
        // The library counts a group as an operand even when it made none.
        if (_operands.size() <= _groups.back()) _emptyGroup = true;
        _groups.pop_back();
        Atom();
        break;
      case '?':
        Eval(kZeroOrOne);
        break;
      case '*':
        Eval(kZeroOrMore);
        break;
      case '+':
        Eval(kOneOrMore);
        break;
      case '{':
        Count();
        break;
      case '.':
        Operand(NewSet({{0, kIllFormed}}));
        break;
      case '[':
        Operand(NewSet(Class()));
        break;
      case '\\':
        c = Escape();
        [[fallthrough]];
      default:
        Operand(NewSet({{c, c}}));
    }
  }

  char32_t Take() { return _at < _source.size() ? _source[_at++] : kNone; }
  char32_t Peek() const { return _at < _source.size() ? _source[_at] : kNone; }

  char32_t Escape() {
    switch (const char32_t c = Take()) {
      case 'f':
        return 0x0C;
      case 'n':
        return 0x0A;
      case 'r':
        return 0x0D;
      case 't':
        return 0x09;
      case 'v':
        return 0x0B;
      default:
        if (c < 0x80 && std::string_view("^$|()?*+.[]{}\\").find(static_cast<char>(c)) != std::string_view::npos)
          return c;
        throw Refusal{"an unknown escape"};
    }
  }

  // A class, after its "[". A "-" between two characters makes a range of them, and one that cannot is itself.
  Ranges Class() {
    Ranges ranges;
    const bool negated = Peek() == '^';
    if (negated) ++_at;
    enum { kFirst, kAfterCharacter, kAfterDash } step = kFirst;
    for (char32_t c; (c = Take()) != kNone;) {
      if (c == ']') {
        if (ranges.empty()) throw Refusal{"an empty class"};
        if (step == kAfterDash) ranges.emplace_back('-', '-');
        ranges = Normal(std::move(ranges));
        return negated ? Complement(ranges) : ranges;
      }
      if (c == '\\') {
        if (Peek() == 'b') {
          ++_at;
          c = 0x08;
        } else {
          c = Escape();
        }
      }
      if (step == kAfterDash) {
        ranges.back().second = c;
        step = kFirst;
      } else if (step == kAfterCharacter && c == '-') {
        step = kAfterDash;
      } else {
        ranges.emplace_back(c, c);
        step = kAfterCharacter;
      }
    }
    throw Refusal{"an unclosed class"};
  }

  // `{n}`, `{n,}` or `{n,m}`, after its "{".
  void Count() {
    const uint32_t least = Number();
    uint32_t most = least;
    if (Peek() == ',') {
      ++_at;
      most = Peek() == '}' ? kEndless : Number();
      if (most < least) throw Refusal{"a count whose most is below its least"};
    }
    Repeat(least, most);
    if (Take() != '}') throw Refusal{"a count that is not {n}, {n,} or {n,m}"};
  }

  // A count too large for any pattern stays at the most that none can hold.
  uint32_t Number() {
    if (Peek() < '0' || Peek() > '9') throw Refusal{"a count that is not {n}, {n,} or {n,m}"};
    uint64_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') value = std::min<uint64_t>(value * 10 + (Take() - '0'), kEndless - 1);
    return static_cast<uint32_t>(value);
  }

  uint32_t NewState(const State& state) {
    if (_program.states.size() >= kMaxStates) throw Refusal{"it needs more than 65536 states"};
    _program.states.push_back(state);
    return static_cast<uint32_t>(_program.states.size() - 1);
  }

  State& At(uint32_t index) { return _program.states[index]; }

  uint32_t NewSet(Ranges ranges) {
    _sets.push_back(std::move(ranges));
    return static_cast<uint32_t>(_sets.size() - 1);
  }

  // The sets as the search reads them: ASCII as bits, and the rest as ranges.
  void Sets() {
    for (const Ranges& ranges : _sets) {
      CharacterSet set;
      set.begin = static_cast<uint32_t>(_program.ranges.size() / 2);
      for (auto [first, last] : ranges) {
        for (char32_t c = first; c <= std::min<char32_t>(last, 127); ++c) set.ascii[c >> 6] |= uint64_t{1} << (c & 63);
        if (last < 128) continue;
        _program.ranges.push_back(std::max<char32_t>(first, 128));
        _program.ranges.push_back(last);
      }
      set.end = static_cast<uint32_t>(_program.ranges.size() / 2);
      _program.sets.push_back(set);
    }
  }

  void Operand(uint32_t set) {
    const uint32_t state = NewState({.kind = State::kCharacter, .set = set});
    _operands.push_back({state, state, state, state, true});
    Atom();
  }

  void Atom() {
    if (_atoms.back()) _operators.push_back(kConcatenation);
    ++_atoms.back();
  }

  void Patch(uint32_t list, uint32_t target) {
    for (uint32_t next; list != kNone; list = next) {
      next = At(list).out;
      At(list).out = target;
    }
  }

  uint32_t Split(uint32_t out, uint32_t other) { return NewState({.kind = State::kSplit, .out = out, .other = other}); }

  void Pop() {
    const Operator op = _operators.back();
    _operators.pop_back();
    if (op == kLeftParenthesis) throw Refusal{"an unclosed '('"};
    Eval(op);
  }

  void Eval(Operator op) {
    const bool binary = op == kConcatenation || op == kAlternation;
    if (_operands.size() < (binary ? 2u : 1u)) {
      throw Refusal{!binary              ? "nothing to repeat"
                    : _emptyGroup        ? "an empty group"
                    : op == kAlternation ? "an empty alternative"
                                         : "nothing to match"};
    }
    Fragment e = _operands.back();
    if (binary) {
      _operands.pop_back();
      Fragment& first = _operands.back();
      if (op == kConcatenation) {
        Patch(first.head, e.start);
        first = {first.start, e.head, e.tail, first.first, false};
      } else if (first.single && e.single &&
                 _sets[At(first.start).set].size() + _sets[At(e.start).set].size() <= kMaxJoinedRanges) {
        // One character of either set: one state of both, which a count can take whole.
        Ranges& both = _sets[At(first.start).set];
        Ranges& second = _sets[At(e.start).set];
        both.insert(both.end(), second.begin(), second.end());
        both = Normal(std::move(both));
        second.clear();
        _program.states.pop_back();
      } else {
        const uint32_t split = Split(first.start, e.start);
        At(first.tail).out = e.head;
        first = {split, first.head, e.tail, first.first, false};
      }
      return;
    }
    _operands.back() = Quantified(op, e);
  }

  Fragment Quantified(Operator op, const Fragment& e) {
    const uint32_t split = Split(kNone, e.start);
    if (op == kZeroOrOne) {
      At(e.tail).out = split;
      return {split, e.head, split, e.first, false};
    }
    Patch(e.head, split);
    return {op == kZeroOrMore ? split : e.start, split, split, e.first, false};
  }

  // The operand, `least` to `most` times. One character is counted; anything else is written out, copy after copy,
  // as the library does.
  void Repeat(uint32_t least, uint32_t most) {
    if (_operands.empty()) throw Refusal{"nothing to repeat"};
    if (most == 0) throw Refusal{"a count of zero"};
    Fragment& e = _operands.back();
    if (e.single) {
      State& state = At(e.start);
      state.kind = State::kCount, state.least = least, state.most = most;
      e.single = false;
      return;
    }
    if (least == 0 && most == kEndless) return Eval(kZeroOrMore);
    const uint64_t size = _program.states.size() - e.first;
    const uint64_t needs = most == kEndless ? least * size + 1 : least * size + (uint64_t{most} - least) * (size + 1);
    if (e.first + needs > kMaxStates) throw Refusal{"it needs more than 65536 states"};
    // The copies wait on the stack, as the library's do, and are joined at the end.
    uint32_t joins = 0;
    if (least == 0) {
      Eval(kZeroOrOne);
      joins = Copies(most - 1);
    } else {
      joins = Copies(least - 1);
      if (most == kEndless) {
        _operands.back() = Quantified(kOneOrMore, _operands.back());
      } else if (most > least) {
        Copy();
        Eval(kZeroOrOne);
        joins += 1 + Copies(most - least - 1);
      }
    }
    for (uint32_t i = 0; i < joins; ++i) Eval(kConcatenation);
  }

  uint32_t Copies(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Copy();
    return count;
  }

  void Copy() {
    const Fragment e = _operands.back();
    const auto size = static_cast<uint32_t>(_program.states.size() - e.first);
    if (_program.states.size() + size > kMaxStates) throw Refusal{"it needs more than 65536 states"};
    for (uint32_t i = e.first; i < e.first + size; ++i) {
      State state = At(i);
      if (state.out != kNone) state.out += size;
      if (state.other != kNone) state.other += size;
      _program.states.push_back(state);
    }
    _operands.push_back({e.start + size, e.head + size, e.tail + size, e.first + size, e.single});
  }

  std::u32string_view _source;
  size_t _at = 0;
  Program _program;
  // Each state's characters, by its `set`.
  std::vector<Ranges> _sets;
  std::vector<Fragment> _operands;
  std::vector<Operator> _operators;
  // The atoms so far of each group that is open, to know where a concatenation goes.
  std::vector<unsigned> _atoms;
  // The operands there were where each open group began.
  std::vector<size_t> _groups;
  bool _emptyGroup = false;
};

}  // namespace

namespace pattern {

char32_t NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kIllFormed;
  }
  for (; more; --more, low = 0x80, high = 0xBF) {
    if (at == text.size() || byte(at) < low || byte(at) > high) return kIllFormed;
    c = c << 6 | (byte(at++) & 0x3F);
  }
  return c;
}

bool Program::Has(uint32_t index, char32_t c) const {
  const CharacterSet& set = sets[index];
  if (c < 128) return set.ascii[c >> 6] >> (c & 63) & 1;
  // The last range that starts at or before `c`.
  uint32_t low = set.begin, high = set.end;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (ranges[2 * middle] <= c) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low > set.begin && ranges[2 * (low - 1) + 1] >= c;
}

}  // namespace pattern

std::unique_ptr<const Pattern> Pattern::Compile(std::string_view source, std::string& why) {
  std::u32string characters;
  for (size_t at = 0; at < source.size();) {
    characters.push_back(pattern::NextCharacter(source, at));
    if (characters.back() == kIllFormed) {
      why = "it is not UTF-8";
      return nullptr;
    }
  }
  try {
    return std::make_unique<pattern::CompiledPattern>(Compiler(characters).Compile());
  } catch (const Refusal& refusal) {
    why = refusal.why;
    return nullptr;
  }
}

}  // namespace quorlen::json
