// Schema patterns matched with the JSON library's regular expressions, under the bounds that keep those from taking
// too much memory or time. The library's matching stops at a zero byte and takes no account of the budget but one step
// a character.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lua/modules/json_pattern.h"
#include "platform/base/errors.h"
#include "platform/base/json_library.h"

namespace quorlen::json {
namespace {

// Sums and products that stay at their most where they would overflow.
constexpr uint64_t kMost = uint64_t{1} << 62;
uint64_t Sum(uint64_t a, uint64_t b) { return std::min(a + b, kMost); }
uint64_t Times(uint64_t a, uint64_t b) { return b && a > kMost / b ? kMost : std::min(a * b, kMost); }

// What the library's regular expression for a pattern will hold, and what matching with it costs, found by parsing the
// pattern as the library does but counting in place of building. The library writes `x{n}` as n copies of x, so a
// short pattern can ask for any amount of memory. Matching follows, recursing, every path through the states that lead
// on without a character, and nothing stops it from following the same state again: paths can be as many as the
// square of the states, or grow as a power, and a repetition of something that may match nothing is a path without
// end.
class PatternShape {
 public:
  explicit PatternShape(const char* pattern) {
    _atoms.push_back(0);
    Read(reinterpret_cast<const unsigned char*>(pattern));
  }

  // The states the library makes. A count that would overflow stays at its most.
  uint64_t States() const { return _states; }
  // The most steps of one of the library's walks along paths without a character; its depth of recursion is less.
  uint64_t Steps() const { return _steps; }
  bool Loops() const { return _loops; }

 private:
  static constexpr unsigned kEndless = ~0u;
  enum Operator { kZeroOrOne, kZeroOrMore, kOneOrMore, kConcatenation, kAlternation, kLeftParenthesis };
  // An operand: its states; the paths without a character from its start to its end; and the steps of a walk from its
  // start, within it. Walks also start after each of its characters: of those that stay within it, the most steps;
  // of those that reach its end, the most steps within it and the most paths to the end.
  struct Piece {
    uint64_t states, paths, steps, stepsInside, stepsAfter, pathsAfter;
    bool Empty() const { return paths > 0; }
  };

  static Piece Then(const Piece& a, const Piece& b) {
    Piece both{Sum(a.states, b.states),
               Times(a.paths, b.paths),
               Sum(a.steps, Times(a.paths, b.steps)),
               std::max(a.stepsInside, b.stepsInside),
               b.stepsAfter,
               b.pathsAfter};
    // The walks after a's characters that reach its end go on into b.
    const uint64_t steps = Sum(a.stepsAfter, Times(a.pathsAfter, b.steps)), paths = Times(a.pathsAfter, b.paths);
    if (paths == 0) {
      both.stepsInside = std::max(both.stepsInside, steps);
    } else {
      both.stepsAfter = std::max(both.stepsAfter, steps), both.pathsAfter = std::max(both.pathsAfter, paths);
    }
    return both;
  }
  // A split before `a` that leads to it and past it.
  static Piece Optional(const Piece& a) {
    return {Sum(a.states, 1), Sum(a.paths, 1), Sum(a.steps, 1), a.stepsInside, a.stepsAfter, a.pathsAfter};
  }
  // A split after `a` that leads back to its start and on; with `star` the split is the start too.
  static Piece Repeated(const Piece& a, bool star) {
    const uint64_t again = Sum(a.stepsAfter, Times(a.pathsAfter, Sum(a.steps, 1)));
    return {Sum(a.states, 1), star ? 1u : a.paths, star ? Sum(a.steps, 1) : a.steps, a.stepsInside, again,
            a.pathsAfter};
  }
  // `count` (at least one) copies one after the other, by squaring.
  static Piece Power(Piece a, uint64_t count) {
    std::optional<Piece> result;
    for (; count; count >>= 1, a = Then(a, a)) {
      if (count & 1) result = result ? Then(*result, a) : a;
    }
    return *result;
  }

  // Whether the library takes the pattern as valid; it ignores or refuses one that is not, and has counted what it made
  // until then.
  bool Read(const unsigned char* at) {
    while (const unsigned char c = *at++) {
      switch (c) {
        case '^':
        case '$':
          break;
        case '|':
          while (!_operators.empty() && _operators.back() < kAlternation)
            if (!Pop()) return false;
          _operators.push_back(kAlternation);
          _atoms.back() = 0;
          break;
        case '(':
          _operators.push_back(kLeftParenthesis);
          _atoms.push_back(0);
          break;
        case ')':
          while (!_operators.empty() && _operators.back() != kLeftParenthesis)
            if (!Pop()) return false;
          if (_operators.empty()) return false;
          _operators.pop_back();
          _atoms.pop_back();
          Atom();
          break;
        case '?':
          if (!Eval(kZeroOrOne)) return false;
          break;
        case '*':
          if (!Eval(kZeroOrMore)) return false;
          break;
        case '+':
          if (!Eval(kOneOrMore)) return false;
          break;
        case '{': {
          unsigned n = 0, m = 0;
          if (!Unsigned(at, n)) return false;
          if (*at == ',') {
            ++at;
            if (*at == '}') {
              m = kEndless;
            } else if (!Unsigned(at, m) || m < n) {
              return false;
            }
          } else {
            m = n;
          }
          if (!Quantify(n, m) || *at != '}') return false;
          ++at;
          break;
        }
        case '[':
          if (!Range(at)) return false;
          Operand();
          break;
        case '\\':
          if (!*at || !std::strchr("^$|()?*+.[]{}\\fnrtv", *at)) return false;
          ++at;
          Operand();
          break;
        default:
          Operand();
      }
    }
    while (!_operators.empty())
      if (!Pop()) return false;
    if (_operands.size() != 1) return false;
    // The state that ends a match ends every walk.
    const Piece whole = Then(_operands.back(), kCharacter);
    _steps = std::max(whole.steps, whole.stepsInside);
    _states = Sum(_states, 1);
    return true;
  }

  static bool Unsigned(const unsigned char*& at, unsigned& value) {
    if (*at < '0' || *at > '9') return false;
    for (value = 0; *at >= '0' && *at <= '9'; ++at) {
      if (value >= 429496729 && *at > '5') return false;
      value = value * 10 + (*at - '0');
    }
    return true;
  }

  // A class, after its "[". It makes one state, whatever it holds.
  static bool Range(const unsigned char*& at) {
    bool any = false;
    if (*at == '^') ++at;
    while (const unsigned char c = *at++) {
      if (c == ']') return any;
      if (c == '\\') {
        if (!*at || !std::strchr("b^$|()?*+.[]{}\\fnrtv", *at)) return false;
        ++at;
      }
      any = true;
    }
    return false;
  }

  static constexpr Piece kCharacter{1, 0, 1, 0, 0, 1};

  // Makes `piece` the new top operand, counting the states it adds.
  void Replace(Piece& top, const Piece& piece) {
    _states = Sum(_states, piece.states - std::min(piece.states, top.states));
    top = piece;
  }

  void Operand() {
    _states = Sum(_states, 1);
    _operands.push_back(kCharacter);
    Atom();
  }

  void Atom() {
    if (_atoms.back()) _operators.push_back(kConcatenation);
    ++_atoms.back();
  }

  bool Pop() {
    const Operator op = _operators.back();
    _operators.pop_back();
    return Eval(op);
  }

  bool Eval(Operator op) {
    if (_operands.size() < (op == kConcatenation || op == kAlternation ? 2u : 1u)) return false;
    Piece& top = _operands.back();
    const Piece a = top;
    switch (op) {
      case kConcatenation:
      case kAlternation: {
        _operands.pop_back();
        Piece& first = _operands.back();
        if (op == kConcatenation) {
          first = Then(first, a);
        } else {
          // A split to either.
          _states = Sum(_states, 1);
          first = {Sum(Sum(first.states, a.states), 1),      Sum(first.paths, a.paths),
                   Sum(Sum(first.steps, a.steps), 1),        std::max(first.stepsInside, a.stepsInside),
                   std::max(first.stepsAfter, a.stepsAfter), std::max(first.pathsAfter, a.pathsAfter)};
        }
        return true;
      }
      case kZeroOrOne:
        Replace(top, Optional(a));
        return true;
      default:
        if (a.Empty()) _loops = true;
        Replace(top, Repeated(a, op == kZeroOrMore));
        return true;
    }
  }

  // `x{n,m}`, as the library writes it out.
  bool Quantify(unsigned n, unsigned m) {
    if (_operands.empty() || (n == 0 && m == 0)) return false;
    if (m == kEndless && n == 0) return Eval(kZeroOrMore);
    Piece& top = _operands.back();
    const Piece one = top;
    if (m == kEndless) {
      // The last copy repeats.
      if (one.Empty()) _loops = true;
      Replace(top, n == 1 ? Repeated(one, false) : Then(Power(one, n - 1), Repeated(one, false)));
    } else if (n == 0) {
      Replace(top, Power(Optional(one), m));
    } else if (m > n) {
      Replace(top, Then(Power(one, n), Power(Optional(one), m - n)));
    } else {
      Replace(top, Power(one, n));
    }
    return true;
  }

  std::vector<Piece> _operands;
  std::vector<Operator> _operators;
  std::vector<unsigned> _atoms;
  uint64_t _states = 0, _steps = 0;
  bool _loops = false;
};

// The library's regular expressions of one schema hold no more states than this together. One walk along paths
// without a character takes no more steps than `kMaxPatternSteps`, and a character no more than `kMaxCharacterSteps`
// (a walk from each state, at most).
constexpr uint64_t kMaxPatternStates = uint64_t{1} << 22;
constexpr uint64_t kMaxPatternSteps = uint64_t{1} << 14;
constexpr uint64_t kMaxCharacterSteps = uint64_t{1} << 22;

// Bounds what compiling the schema's patterns may take, should a pattern need more than its shape tells.
class Budget {
 public:
  static constexpr bool kNeedFree = true;
  static constexpr size_t kBytes = 64 * kMaxPatternStates;

  void* Malloc(size_t size) { return Charge(size), rapidjson::CrtAllocator().Malloc(size); }
  void* Realloc(void* block, size_t oldSize, size_t newSize) {
    if (newSize > oldSize) Charge(newSize - oldSize);
    return rapidjson::CrtAllocator().Realloc(block, oldSize, newSize);
  }
  static void Free(void* block) { rapidjson::CrtAllocator::Free(block); }

 private:
  void Charge(size_t size) {
    if ((_spent += size) > kBytes) throw FormatError("the pattern needs too much memory");
  }

  size_t _spent = 0;
};

class LibraryPattern final : public Pattern {
 public:
  explicit LibraryPattern(const std::string& source, Budget& budget) : _regex(source.c_str(), &budget) {}
  bool IsValid() const { return _regex.IsValid(); }

  Found Search(std::string_view text, uint64_t& budget) const override {
    if (budget < text.size() + 1) return budget = 0, Found::kOverBudget;
    budget -= text.size() + 1;
    rapidjson::MemoryStream stream(text.data(), text.size());
    return _regex.Search(stream) ? Found::kYes : Found::kNo;
  }

 private:
  rapidjson::internal::GenericRegex<rapidjson::UTF8<>, Budget> _regex;
};

}  // namespace

std::unique_ptr<const Pattern> Pattern::Compile(std::string_view source, std::string& why) {
  const std::string text(source.substr(0, source.find('\0')));
  const PatternShape shape(text.c_str());
  if (shape.Loops() || shape.Steps() > kMaxPatternSteps || Times(shape.States(), shape.Steps()) > kMaxCharacterSteps ||
      shape.States() > kMaxPatternStates) {
    why = "it would take too long to match";
    return nullptr;
  }
  try {
    // The regular expression keeps its allocator's address.
    struct Held {
      Budget budget;
      std::optional<LibraryPattern> pattern;
    };
    auto held = std::make_shared<Held>();
    held->pattern.emplace(text, held->budget);
    if (!held->pattern->IsValid()) {
      why = "not a regular expression";
      return nullptr;
    }
    struct Owning final : Pattern {
      std::shared_ptr<Held> held;
      Found Search(std::string_view text, uint64_t& budget) const override {
        return held->pattern->Search(text, budget);
      }
    };
    auto owning = std::make_unique<Owning>();
    owning->held = std::move(held);
    return owning;
  } catch (const FormatError& error) {
    why = error.what();
    return nullptr;
  }
}

}  // namespace quorlen::json
