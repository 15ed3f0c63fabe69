// Searching a text with a compiled pattern: one pass over the text, keeping every state that a match could be in
// after each character. A counted repetition keeps, in place of a state per count, the positions where its runs began,
// oldest first: all of them count the same characters, so they live and die together, and the oldest ends soonest.
//
// A match here is as the library finds one: in a text of no characters, the pattern's matching nothing; in any
// other, a run of one character or more.

#include <utility>

#include "lua/modules/json/json_pattern_program.h"

namespace quorlen::json::pattern {
namespace {

// The positions where the live runs of one count began, oldest first.
class Runs {
 public:
  bool Empty() const { return _head == _at.size(); }
  uint64_t Oldest() const { return _at[_head]; }

  void Add(uint64_t position) { _at.push_back(position); }
  void DropOldest() {
    if (++_head >= 1024 && 2 * _head >= _at.size()) {
      _at.erase(_at.begin(), _at.begin() + static_cast<ptrdiff_t>(_head));
      _head = 0;
    }
  }
  void Clear() { _at.clear(), _head = 0; }
  size_t Held() const { return _at.capacity(); }
  void Release() { std::vector<uint64_t>().swap(_at), _head = 0; }

  // The search that last used it; another finds it empty.
  uint64_t search = 0;

 private:
  std::vector<uint64_t> _at;
  size_t _head = 0;
};

// What one thread's searches reuse. Marks hold the step that set them, and steps only grow, so nothing is cleared.
struct Scratch {
  std::vector<uint64_t> visited, listed;
  std::vector<Runs> runs;
  std::vector<uint32_t> current, next, pending, ended;
  uint64_t step = 0, search = 0;
  // The positions that the runs have room for, all together.
  size_t held = 0;
};

// Past this, a search gives back the room that the counts of every pattern took.
constexpr size_t kKeptPositions = size_t{1} << 16;

class Matcher {
 public:
  Matcher(const Program& program, uint64_t& budget) : _program(program), _budget(budget), _s(Reused()) {
    _s.visited.resize(std::max(_s.visited.size(), program.states.size()));
    _s.listed.resize(std::max(_s.listed.size(), size_t{program.counts}));
    if (_s.runs.size() < program.counts) _s.runs.resize(program.counts);
    _search = ++_s.search;
  }

  ~Matcher() {
    if (_s.held <= kKeptPositions) return;
    for (Runs& runs : _s.runs) runs.Release();
    _s.held = 0;
  }

  Pattern::Found Run(std::string_view text) {
    _s.current.clear();
    NextStep();
    Follow(_program.start, true);
    if (text.empty() || _over) return Answer();
    for (size_t at = 0; at < text.size();) {
      const char32_t c = NextCharacter(text, at);
      std::swap(_s.current, _s.next);
      NextStep();
      Take(c);
      if (_over || (_matched && !_program.toEnd)) return Answer();
      // A match may begin after any character; beginning there matches nothing yet.
      if (!_program.fromStart) Follow(_program.start, false);
      if (_over) return Answer();
      // With nothing left to go on, a match counts only where the text ends.
      if (_s.next.empty()) return at == text.size() ? Answer() : Pattern::Found::kNo;
    }
    return Answer();
  }

 private:
  static Scratch& Reused() {
    thread_local Scratch scratch;
    return scratch;
  }

  Pattern::Found Answer() const {
    return _over ? Pattern::Found::kOverBudget : _matched ? Pattern::Found::kYes : Pattern::Found::kNo;
  }

  bool Spend() {
    if (_budget == 0) return !(_over = true);
    --_budget;
    return true;
  }

  void NextStep() {
    ++_s.step;
    ++_position;
    _s.next.clear();
    _matched = false;
  }

  Runs& RunsOf(const State& state) {
    Runs& runs = _s.runs[state.slot];
    if (runs.search != _search) runs.Clear(), runs.search = _search;
    return runs;
  }

  void List(uint32_t index) {
    uint64_t& listed = _s.listed[_program.states[index].slot];
    if (listed != _s.step) listed = _s.step, _s.next.push_back(index);
  }

  // Every count moves past `c` before any state leads into one, so that a run begun at this position is not counted
  // with the ones before it. Then each state that takes `c` leads on.
  void Take(char32_t c) {
    _s.ended.clear();
    for (const uint32_t index : _s.current) {
      const State& state = _program.states[index];
      if (state.kind != State::kCount || !Spend()) continue;
      Runs& runs = RunsOf(state);
      if (!_program.Has(state.set, c)) {
        runs.Clear();
        continue;
      }
      // A run begun at `p` has now counted `_position - p` characters.
      while (state.most != kEndless && !runs.Empty() && _position - runs.Oldest() > state.most) runs.DropOldest();
      if (runs.Empty()) continue;
      List(index);
      if (_position - runs.Oldest() >= state.least) _s.ended.push_back(state.out);
    }
    for (const uint32_t index : _s.current) {
      const State& state = _program.states[index];
      if (state.kind == State::kCharacter && Spend() && _program.Has(state.set, c)) Follow(state.out, true);
    }
    for (const uint32_t out : _s.ended) Follow(out, true);
  }

  // Adds what `index` leads to without a character. `found`: whether reaching the match is a match.
  void Follow(uint32_t index, bool found) {
    _s.pending.assign(1, index);
    while (!_s.pending.empty() && !_over) {
      index = _s.pending.back();
      _s.pending.pop_back();
      if (_s.visited[index] == _s.step || !Spend()) continue;
      _s.visited[index] = _s.step;
      const State& state = _program.states[index];
      switch (state.kind) {
        case State::kSplit:
          _s.pending.push_back(state.other);
          _s.pending.push_back(state.out);
          break;
        case State::kCharacter:
          _s.next.push_back(index);
          break;
        case State::kMatch:
          _matched = _matched || found;
          break;
        case State::kCount: {
          Runs& runs = RunsOf(state);
          // The oldest run of an endless count stands for all the later ones.
          if (state.most != kEndless || runs.Empty()) {
            const size_t held = runs.Held();
            runs.Add(_position);
            _s.held += runs.Held() - held;
          }
          List(index);
          if (state.least == 0) _s.pending.push_back(state.out);
          break;
        }
      }
    }
  }

  const Program& _program;
  uint64_t& _budget;
  Scratch& _s;
  uint64_t _search = 0, _position = 0;
  bool _matched = false, _over = false;
};

}  // namespace

Pattern::Found CompiledPattern::Search(std::string_view text, uint64_t& budget) const {
  return Matcher(_program, budget).Run(text);
}

}  // namespace quorlen::json::pattern
