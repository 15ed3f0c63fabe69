// Compiling a pattern: ECMA-262's regular expressions as its `u` flag reads them, into an automaton that one pass over
// the text can run.

#include "lua/modules/json/json_pattern.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>

#include "lua/modules/json/json_pattern_program.h"

namespace quorlen::json {
namespace {

using pattern::CharacterSet;
using pattern::IsWord;
using pattern::kEndless;
using pattern::kIllFormed;
using pattern::kNone;
using pattern::Program;
using pattern::Ranges;
using pattern::State;

// What its counts keep track of while it matches (the most of each count, or the least of an endless one), added up.
constexpr uint64_t kMaxCounted = 1 << 20;
// Alternatives of one character each are joined into one set while it stays this small, so that joining costs little.
constexpr size_t kMaxJoinedRanges = 64;
// A repetition of one character up to this many times is written out, which the cached search runs fastest; a longer
// one is counted.
constexpr uint32_t kMaxWrittenOut = 16;
// The ranges of characters that its sets hold, all together.
constexpr size_t kMaxRanges = size_t{1} << 18;
// Groups are read by recursion, nested this deep at most.
constexpr int kMaxNesting = 256;

struct Refusal {
  const char* why;
};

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

const Ranges kDigits = {{'0', '9'}};
const Ranges kWords = {{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool IsSyntax(char32_t c) {
  return c < 0x80 && std::string_view("^$\\.*+?()[]{}|/").find(static_cast<char>(c)) != std::string_view::npos;
}

// The ASCII punctuation that a `\` before it leaves as itself.
bool IsPunctuation(char32_t c) {
  return c > 0x20 && c < 0x7F && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
}

// Builds the automaton by recursive descent over the grammar. Each fragment's loose ends are a list threaded through
// their `out`, and a fragment's states are the last ones made when it is done.
class Compiler {
 public:
  explicit Compiler(std::u32string_view source) : _source(source) {}

  Program Compile() {
    _program.fromStart = !_source.empty() && _source[0] == '^';
    _program.empty = _source.empty();
    const Fragment whole = Disjunction(true);
    if (_at < _source.size()) throw Refusal{"an unmatched ')'"};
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
  struct Fragment {
    uint32_t start, head, tail, first;
    // Whether it is one state of kCharacter, which a count can take whole.
    bool single;
  };

  // What a class escape or a class atom stands for: one character, or a set of them.
  struct Atom {
    Ranges ranges;
    bool isSet = false;
  };

  char32_t Take() { return _at < _source.size() ? _source[_at++] : kNone; }
  char32_t Peek(size_t ahead = 0) const { return _at + ahead < _source.size() ? _source[_at + ahead] : kNone; }
  bool Ahead(std::u32string_view text) const { return _source.substr(_at).starts_with(text); }

  // `top`: of the whole pattern, where `^` first of its only alternative makes every match begin at the text's start.
  Fragment Disjunction(bool top) {
    Fragment whole = Alternative();
    while (Peek() == '|') {
      ++_at;
      if (top) _program.fromStart = false;
      whole = Alternate(whole, Alternative());
    }
    return whole;
  }

  Fragment Alternative() {
    std::optional<Fragment> whole;
    while (_at < _source.size() && Peek() != '|' && Peek() != ')') {
      const Fragment term = Term();
      whole = whole ? Concatenate(*whole, term) : term;
    }
    return whole ? *whole : Empty();
  }

  Fragment Term() {
    const char32_t c = Peek();
    if (c == '^' || c == '$' || (c == '\\' && (Peek(1) == 'b' || Peek(1) == 'B'))) {
      _at += c == '\\' ? 2 : 1;
      const State::Test test = c == '^'                  ? State::kTextStart
                               : c == '$'                ? State::kTextEnd
                               : _source[_at - 1] == 'b' ? State::kWordBoundary
                                                         : State::kNotWordBoundary;
      if (IsQuantifier()) throw Refusal{"nothing to repeat"};
      const uint32_t state = NewState({.kind = State::kAssert, .test = test});
      return {state, state, state, state, false};
    }
    const size_t first = _program.states.size();
    Fragment atom = ReadAtom();
    if (!IsQuantifier()) return atom;
    atom = Quantifier(atom, first);
    if (IsQuantifier()) throw Refusal{"nothing to repeat"};
    return atom;
  }

  // Whether a quantifier begins here: `*`, `+`, `?` or a count.
  bool IsQuantifier() const {
    const char32_t c = Peek();
    if (c == '*' || c == '+' || c == '?') return true;
    if (c != '{') return false;
    size_t i = _at + 1;
    const auto digits = [&] {
      const size_t from = i;
      while (i < _source.size() && _source[i] >= '0' && _source[i] <= '9') ++i;
      return i > from;
    };
    if (!digits()) return false;
    if (i < _source.size() && _source[i] == ',') ++i, digits();
    return i < _source.size() && _source[i] == '}';
  }

  Fragment ReadAtom() {
    const char32_t c = Take();
    switch (c) {
      case '(':
        return Group();
      case '*':
      case '+':
      case '?':
        throw Refusal{"nothing to repeat"};
      case '{':
        --_at;
        throw Refusal{IsQuantifier() ? "nothing to repeat" : "a '{' that begins no count"};
      case '.':
        return Operand(NewSet({{0, kIllFormed}}));
      case '[':
        return Operand(NewSet(Class()));
      case '\\': {
        Atom escaped = Escape(false);
        return Operand(NewSet(std::move(escaped.ranges)));
      }
      default:
        return Operand(NewSet({{c, c}}));
    }
  }

  Fragment Group() {
    if (Peek() == '?') {
      if (Ahead(U"?=") || Ahead(U"?!")) throw Refusal{"a lookahead, (?= or (?!, which one pass cannot match"};
      if (Ahead(U"?<=") || Ahead(U"?<!")) throw Refusal{"a lookbehind, (?<= or (?<!, which one pass cannot match"};
      if (Ahead(U"?:")) {
        _at += 2;
      } else if (Ahead(U"?<")) {
        _at += 2;
        if (!GroupName()) throw Refusal{"a group name that is not a name"};
      } else {
        throw Refusal{"a '(?' that begins no group"};
      }
    }
    if (++_nesting > kMaxNesting) throw Refusal{"groups nested more than 256 deep"};
    const Fragment inside = Disjunction(false);
    --_nesting;
    if (Take() != ')') throw Refusal{"an unclosed '('"};
    return {inside.start, inside.head, inside.tail, inside.first, inside.single};
  }

  // A name, then `>`: an identifier of ECMA-262, whose characters may be written as `\u` escapes. No two groups of a
  // pattern share a name.
  bool GroupName() {
    std::u32string name;
    for (char32_t c; (c = Take()) != '>';) {
      if (c == '\\') {
        if (Take() != 'u') return false;
        c = Unicode();
      }
      if (c == kNone || !pattern::IsIdentifierCharacter(c, name.empty())) return false;
      name += c;
    }
    if (name.empty()) return false;
    if (!_groupNames.insert(std::move(name)).second) throw Refusal{"a group name given twice"};
    return true;
  }

  // After a `\`, outside a class or in one.
  Atom Escape(bool inClass) {
    const char32_t c = Take();
    const auto one = [](char32_t value) { return Atom{{{value, value}}, false}; };
    const auto set = [](Ranges ranges) { return Atom{std::move(ranges), true}; };
    switch (c) {
      case kNone:
        throw Refusal{"a '\\' at the end"};
      case 'f':
        return one(0x0C);
      case 'n':
        return one(0x0A);
      case 'r':
        return one(0x0D);
      case 't':
        return one(0x09);
      case 'v':
        return one(0x0B);
      case 'b':
        return one(0x08);  // Only in a class: outside, it is an assertion.
      case 'd':
        return set(kDigits);
      case 'D':
        return set(Complement(kDigits));
      case 'w':
        return set(kWords);
      case 'W':
        return set(Complement(kWords));
      case 's':
        return set(pattern::SpaceRanges());
      case 'S':
        return set(Complement(pattern::SpaceRanges()));
      case 'p':
      case 'P':
        return set(Property(c == 'P'));
      case 'c': {
        const char32_t letter = Take();
        if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
          throw Refusal{"a '\\c' not followed by a letter"};
        return one(letter % 32);
      }
      case '0':
        if (Peek() >= '0' && Peek() <= '9') throw Refusal{"an octal escape"};
        return one(0);
      case 'x': {
        const int high = HexValue(Take()), low = HexValue(Take());
        if (high < 0 || low < 0) throw Refusal{"a '\\x' not followed by two hex digits"};
        return one(static_cast<char32_t>(high * 16 + low));
      }
      case 'u':
        return one(Unicode());
      case 'k':
        throw Refusal{"a back reference, \\k<...>, which one pass cannot match"};
      case 'B':
        throw Refusal{"a '\\B' in a class"};
      default:
        if (c >= '1' && c <= '9') {
          throw Refusal{inClass ? "an octal escape" : "a back reference, \\1 to \\9, which one pass cannot match"};
        }
        if (IsSyntax(c) || IsPunctuation(c)) return one(c);
        throw Refusal{"an unknown escape"};
    }
  }

  // After `\u`: four hex digits, a pair of them for one character beyond 16 bits, or `{…}`.
  char32_t Unicode() {
    if (Peek() == '{') {
      ++_at;
      char32_t value = 0;
      size_t digits = 0;
      for (int digit; (digit = HexValue(Peek())) >= 0; ++_at, ++digits) {
        value = value * 16 + static_cast<char32_t>(digit);
        if (value > 0x10FFFF) throw Refusal{"a '\\u{...}' beyond U+10FFFF"};
      }
      if (digits == 0 || Take() != '}') throw Refusal{"a '\\u' not followed by four hex digits or {...}"};
      return value;
    }
    const auto four = [&](size_t from) -> int {
      int value = 0;
      for (size_t i = from; i < from + 4; ++i) {
        const int digit = i < _source.size() ? HexValue(_source[i]) : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
      }
      return value;
    };
    const int lead = four(_at);
    if (lead < 0) throw Refusal{"a '\\u' not followed by four hex digits or {...}"};
    _at += 4;
    if (lead >= 0xD800 && lead <= 0xDBFF && Ahead(U"\\u")) {
      if (const int trail = four(_at + 2); trail >= 0xDC00 && trail <= 0xDFFF) {
        _at += 6;
        return 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (static_cast<char32_t>(trail) - 0xDC00);
      }
    }
    return static_cast<char32_t>(lead);
  }

  // After `\p` or `\P`: `{name}` or `{name=value}`.
  Ranges Property(bool negated) {
    if (Take() != '{') throw Refusal{"a '\\p' not followed by {...}"};
    std::string name;
    for (char32_t c; (c = Take()) != '}';) {
      if (c == kNone || !(IsWord(c) || c == '=')) throw Refusal{"a '\\p{...}' that is not a property's name"};
      name += static_cast<char>(c);
    }
    Ranges ranges;
    const char* why = nullptr;
    if (!pattern::PropertyRanges(name, ranges, why)) throw Refusal{why};
    ranges = Normal(std::move(ranges));
    return negated ? Complement(ranges) : ranges;
  }

  // A class, after its "[". A "-" between two characters makes a range of them; first or last, it is itself.
  Ranges Class() {
    Ranges ranges;
    const bool negated = Peek() == '^';
    if (negated) ++_at;
    while (Peek() != ']') {
      if (_at >= _source.size()) throw Refusal{"an unclosed class"};
      Atom low = ClassAtom();
      if (Peek() == '-' && Peek(1) != ']' && Peek(1) != kNone) {
        ++_at;
        const Atom high = ClassAtom();
        if (low.isSet || high.isSet) throw Refusal{"a range of a class escape"};
        if (low.ranges[0].first > high.ranges[0].first) throw Refusal{"a range out of order"};
        ranges.emplace_back(low.ranges[0].first, high.ranges[0].first);
        continue;
      }
      ranges.insert(ranges.end(), low.ranges.begin(), low.ranges.end());
    }
    ++_at;
    ranges = Normal(std::move(ranges));
    return negated ? Complement(ranges) : ranges;
  }

  Atom ClassAtom() {
    const char32_t c = Take();
    if (c != '\\') return Atom{{{c, c}}, false};
    if (Peek() == '-') return ++_at, Atom{{{'-', '-'}}, false};
    return Escape(true);
  }

  Fragment Quantifier(Fragment atom, size_t first) {
    uint32_t least = 0, most = kEndless;
    switch (Take()) {
      case '?':
        most = 1;
        break;
      case '+':
        least = 1;
        break;
      case '*':
        break;
      default: {
        least = most = Number();
        if (Peek() == ',') {
          ++_at;
          most = Peek() == '}' ? kEndless : Number();
          if (most < least) throw Refusal{"a count whose most is below its least"};
        }
        ++_at;
      }
    }
    // A lazy quantifier matches what the greedy one does: only where a match ends differs.
    if (Peek() == '?') ++_at;
    return Repeat(atom, first, least, most);
  }

  // A count too large for any pattern stays at the most that none can hold.
  uint32_t Number() {
    uint64_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') value = std::min<uint64_t>(value * 10 + (Take() - '0'), kEndless - 1);
    return static_cast<uint32_t>(value);
  }

  uint32_t NewState(const State& state) {
    if (_program.states.size() >= Pattern::kMaxStates) throw Refusal{"it needs more than 65536 states"};
    _program.states.push_back(state);
    return static_cast<uint32_t>(_program.states.size() - 1);
  }

  State& At(uint32_t index) { return _program.states[index]; }

  uint32_t NewSet(Ranges ranges) {
    if ((_ranges += ranges.size()) > kMaxRanges) throw Refusal{"its classes hold more than 262144 ranges"};
    _sets.push_back(std::move(ranges));
    return static_cast<uint32_t>(_sets.size() - 1);
  }

  // The sets as the search reads them: ASCII as bits, and the rest as ranges. Then the kinds of characters that the
  // sets and `\w` tell apart.
  void Sets() {
    std::vector<char32_t> bounds{0, 128};
    for (const Ranges& ranges : _sets) {
      CharacterSet set;
      set.begin = static_cast<uint32_t>(_program.ranges.size() / 2);
      for (auto [first, last] : ranges) {
        for (char32_t c = first; c <= std::min<char32_t>(last, 127); ++c) set.ascii[c >> 6] |= uint64_t{1} << (c & 63);
        bounds.push_back(first);
        bounds.push_back(last + 1);
        if (last < 128) continue;
        _program.ranges.push_back(std::max<char32_t>(first, 128));
        _program.ranges.push_back(last);
      }
      set.end = static_cast<uint32_t>(_program.ranges.size() / 2);
      _program.sets.push_back(set);
    }
    for (const auto& [first, last] : kWords) bounds.push_back(first), bounds.push_back(last + 1);
    std::erase_if(bounds, [](char32_t c) { return c > kIllFormed; });
    std::ranges::sort(bounds);
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    _program.bounds = std::move(bounds);
    for (char32_t c = 0; c < 128; ++c) {
      const auto after = std::ranges::upper_bound(_program.bounds, c);
      _program.asciiKind[c] = static_cast<uint16_t>(after - _program.bounds.begin() - 1);
    }
    static std::atomic<uint64_t> ids{0};
    _program.id = ++ids;
  }

  Fragment Operand(uint32_t set) {
    const uint32_t state = NewState({.kind = State::kCharacter, .set = set});
    return {state, state, state, state, true};
  }

  // Matches nothing, and leads on.
  Fragment Empty() {
    const uint32_t state = NewState({.kind = State::kAssert, .test = State::kAlways});
    return {state, state, state, state, false};
  }

  void Patch(uint32_t list, uint32_t target) {
    for (uint32_t next; list != kNone; list = next) {
      next = At(list).out;
      At(list).out = target;
    }
  }

  uint32_t Split(uint32_t out, uint32_t other) { return NewState({.kind = State::kSplit, .out = out, .other = other}); }

  Fragment Concatenate(const Fragment& first, const Fragment& second) {
    Patch(first.head, second.start);
    return {first.start, second.head, second.tail, first.first, false};
  }

  // `second`'s states are the last ones made.
  Fragment Alternate(Fragment first, const Fragment& second) {
    if (first.single && second.single &&
        _sets[At(first.start).set].size() + _sets[At(second.start).set].size() <= kMaxJoinedRanges) {
      // One character of either set: one state of both, which a count can take whole.
      Ranges& both = _sets[At(first.start).set];
      Ranges& other = _sets[At(second.start).set];
      both.insert(both.end(), other.begin(), other.end());
      both = Normal(std::move(both));
      other.clear();
      _program.states.pop_back();
      return first;
    }
    const uint32_t split = Split(first.start, second.start);
    At(first.tail).out = second.head;
    return {split, first.head, second.tail, first.first, false};
  }

  enum Loop { kZeroOrOne, kZeroOrMore, kOneOrMore };

  Fragment Quantified(Loop loop, const Fragment& e) {
    const uint32_t split = Split(kNone, e.start);
    if (loop == kZeroOrOne) {
      At(e.tail).out = split;
      return {split, e.head, split, e.first, false};
    }
    Patch(e.head, split);
    return {loop == kZeroOrMore ? split : e.start, split, split, e.first, false};
  }

  // The fragment `e`, whose states begin at `first`, `least` to `most` times. A long repetition of one character is
  // counted; anything else is written out, copy after copy.
  Fragment Repeat(Fragment e, size_t first, uint32_t least, uint32_t most) {
    e.first = static_cast<uint32_t>(first);
    if (most == 0) {
      _program.states.resize(first);
      return Empty();
    }
    if (e.single && (most == kEndless ? least : most) > kMaxWrittenOut) {
      State& state = At(e.start);
      state.kind = State::kCount, state.least = least, state.most = most;
      e.single = false;
      return e;
    }
    if (least == 0 && most == kEndless) return Quantified(kZeroOrMore, e);
    if (least == 1 && most == kEndless) return Quantified(kOneOrMore, e);
    const uint64_t size = _program.states.size() - e.first;
    const uint64_t needs = most == kEndless ? least * size + 1 : least * size + (uint64_t{most} - least) * (size + 1);
    if (e.first + needs > Pattern::kMaxStates) throw Refusal{"it needs more than 65536 states"};
    Fragment whole = e, last = e;
    uint32_t written = 1;
    if (least == 0) {
      whole = last = Quantified(kZeroOrOne, e);
    } else {
      if (most == kEndless) {
        // The last copy repeats: `x{3,}` is `xxx+`.
        for (; written < least - 1; ++written) whole = Concatenate(whole, last = Copy(last));
        const Fragment copy = Copy(last);
        return Concatenate(whole, Quantified(kOneOrMore, copy));
      }
      for (; written < least; ++written) whole = Concatenate(whole, last = Copy(last));
      if (most == least) return whole;
      last = Quantified(kZeroOrOne, Copy(last));
      whole = Concatenate(whole, last);
      ++written;
    }
    for (; written < most; ++written) whole = Concatenate(whole, last = Copy(last));
    return whole;
  }

  // A copy of `e`, whose states are the last ones made, before it is joined to anything.
  Fragment Copy(const Fragment& e) {
    const auto size = static_cast<uint32_t>(_program.states.size() - e.first);
    if (_program.states.size() + size > Pattern::kMaxStates) throw Refusal{"it needs more than 65536 states"};
    for (uint32_t i = e.first; i < e.first + size; ++i) {
      State state = At(i);
      if (state.out != kNone) state.out += size;
      if (state.other != kNone) state.other += size;
      _program.states.push_back(state);
    }
    return {e.start + size, e.head + size, e.tail + size, e.first + size, e.single};
  }

  std::u32string_view _source;
  size_t _at = 0, _ranges = 0;
  int _nesting = 0;
  std::set<std::u32string> _groupNames;
  Program _program;
  // Each state's characters, by its `set`.
  std::vector<Ranges> _sets;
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

uint32_t Program::KindOf(char32_t c) const {
  if (c < 128) return asciiKind[c];
  return static_cast<uint32_t>(std::ranges::upper_bound(bounds, c) - bounds.begin() - 1);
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
