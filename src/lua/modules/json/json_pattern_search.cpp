// Searching a text with a compiled pattern, in one pass over the text.
//
// A pattern without counted repetitions runs as cached sets of states: the states that a match could be in, found once,
// each with where every kind of character leads from it, so that a character met again costs one look-up. The cache
// is bounded; past its bound it starts again from the set in hand. A pattern with counts or with too many kinds of
// characters, and any text of no characters, runs as the automaton itself: every state that a match could be in after
// each character. A counted repetition keeps, in place of a state per count, the positions where its runs began, oldest
// first: all of them count the same characters, so they live and die together, and the oldest ends soonest.
//
// A match here is as the JSON library's own matcher finds one: in a text of no characters, the pattern's matching
// nothing; in any other, a run of one character or more. The empty pattern, which that matcher cannot read, matches
// every text.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "lua/modules/json/json_pattern_program.h"

namespace quorlen::json::pattern {
namespace {

// What the place between two characters is, for `^`, `$`, `\b` and `\B`.
struct Place {
  bool atStart = false, atEnd = false, wordBefore = false, wordAfter = false;

  bool Holds(State::Test test) const {
    switch (test) {
      case State::kAlways:
        return true;
      case State::kTextStart:
        return atStart;
      case State::kTextEnd:
        return atEnd;
      case State::kWordBoundary:
        return wordBefore != wordAfter;
      case State::kNotWordBoundary:
        return wordBefore == wordAfter;
    }
    return false;
  }
};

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

// A set of states that a match could be in, with where each kind of character leads from it, is cached for each
// pattern; this much memory at most for one pattern, and for all of one thread's patterns together.
constexpr size_t kCacheBytes = size_t{1} << 20;
constexpr size_t kAllCachesBytes = size_t{8} << 20;
// What a cached set takes besides its states and where it leads.
constexpr size_t kSetBytes = 96;
// A pattern whose characters fall into more kinds than this runs uncached. Caching a set takes a step, and one more
// for each this many kinds, which it makes room for.
constexpr size_t kMaxCachedKinds = 2048, kKindsPerStep = 16;

// Where a character leads from a cached set, besides another set.
constexpr int32_t kUnknown = -1, kFound = -2, kDead = -3, kOverBudget = -4;

// The cached sets of one pattern. A set is the states just past a character (from which a match found is of one
// character or more), whether a match may also begin here, whether the character before was of `\w`, and whether
// this is the text's start.
struct Cache {
  enum Flag : char { kBeginsHere = 1, kWordBefore = 2, kAtStart = 4 };
  struct Set {
    std::vector<uint32_t> states;
    char flags = 0;
    // Whether a match ends where the text ends, once known.
    int8_t endsMatch = -1;
  };
  std::vector<Set> sets;
  std::vector<int32_t> leads;
  std::unordered_map<std::string, int32_t> index;
  int32_t start = kUnknown;
  size_t bytes = 0;

  void Clear() {
    sets.clear(), leads.clear(), index.clear();
    start = kUnknown, bytes = 0;
  }
};

// What one thread's searches reuse. Marks hold the step that set them, and steps only grow, so nothing is cleared.
struct Scratch {
  std::vector<uint64_t> visited, listed;
  std::vector<Runs> runs;
  std::vector<uint32_t> current, next, pending, ended;
  uint64_t step = 0, search = 0;
  // The positions that the runs have room for, all together.
  size_t held = 0;
  std::unordered_map<uint64_t, std::unique_ptr<Cache>> caches;
  size_t cacheBytes = 0;
};

Scratch& Reused() {
  thread_local Scratch scratch;
  return scratch;
}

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
    if (_program.empty) return Pattern::Found::kYes;
    if (_program.counts == 0 && _program.bounds.size() <= kMaxCachedKinds && !text.empty()) return Cached(text);
    size_t at = 0;
    char32_t next = text.empty() ? kNone : NextCharacter(text, at);
    _s.current.clear();
    NextStep();
    _place = {.atStart = true, .atEnd = text.empty(), .wordBefore = false, .wordAfter = IsWord(next)};
    Follow(_program.start, true);
    if (text.empty() || _over) return Answer();
    while (next != kNone) {
      const char32_t c = next;
      next = at < text.size() ? NextCharacter(text, at) : kNone;
      std::swap(_s.current, _s.next);
      NextStep();
      _place = {.atStart = false, .atEnd = next == kNone, .wordBefore = IsWord(c), .wordAfter = IsWord(next)};
      Take(c);
      if (_over || _matched) return Answer();
      // A match may begin after any character; beginning there matches nothing yet.
      if (!_program.fromStart) Follow(_program.start, false);
      if (_over) return Answer();
      // With nothing left to go on, and no match to begin later, nothing matches.
      if (_s.next.empty() && _program.fromStart) return Pattern::Found::kNo;
    }
    return Answer();
  }

 private:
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
        case State::kAssert:
          if (_place.Holds(state.test)) _s.pending.push_back(state.out);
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

  // The search by cached sets.
  Pattern::Found Cached(std::string_view text) {
    Cache& cache = CacheOf();
    const size_t kinds = _program.bounds.size();
    if (cache.start == kUnknown) cache.start = Intern(cache, {}, Cache::kBeginsHere | Cache::kAtStart);
    if (cache.start == kOverBudget) return cache.start = kUnknown, Pattern::Found::kOverBudget;
    int32_t set = cache.start;
    const auto size = text.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t at = 0; at < size;) {
      uint32_t kind;
      char32_t c;
      if (bytes[at] < 0x80) {
        c = bytes[at++];
        kind = _program.asciiKind[c];
      } else {
        c = NextCharacter(text, at);
        kind = _program.KindOf(c);
      }
      if (_budget == 0) return Pattern::Found::kOverBudget;
      --_budget;
      int32_t to = cache.leads[set * kinds + kind];
      if (to == kUnknown) to = Lead(cache, set, kind, c);
      if (to < 0) {
        return to == kFound ? Pattern::Found::kYes : to == kDead ? Pattern::Found::kNo : Pattern::Found::kOverBudget;
      }
      set = to;
    }
    Cache::Set& last = cache.sets[set];
    if (last.endsMatch < 0) {
      _place = {.atStart = false, .atEnd = true, .wordBefore = (last.flags & Cache::kWordBefore) != 0};
      NextStep();
      for (const uint32_t state : last.states) Follow(state, true);
      if (_over) return Pattern::Found::kOverBudget;
      last.endsMatch = _matched;
    }
    return last.endsMatch ? Pattern::Found::kYes : Pattern::Found::kNo;
  }

  Cache& CacheOf() {
    std::unique_ptr<Cache>& cache = _s.caches[_program.id];
    if (!cache) {
      if (_s.cacheBytes > kAllCachesBytes) {
        _s.caches.clear();
        _s.cacheBytes = 0;
        return CacheOf();
      }
      cache = std::make_unique<Cache>();
    }
    return *cache;
  }

  // The set of these states and flags, cached from now on; or kOverBudget.
  int32_t Intern(Cache& cache, std::vector<uint32_t> states, char flags) {
    std::string key(reinterpret_cast<const char*>(states.data()), states.size() * sizeof(uint32_t));
    key += flags;
    if (const auto known = cache.index.find(key); known != cache.index.end()) return known->second;
    const size_t kinds = _program.bounds.size();
    for (size_t step = 0; step <= kinds / kKindsPerStep; ++step) {
      if (!Spend()) return kOverBudget;
    }
    const size_t bytes = kSetBytes + 2 * key.size() + kinds * sizeof(int32_t);
    cache.bytes += bytes, _s.cacheBytes += bytes;
    const auto index = static_cast<int32_t>(cache.sets.size());
    cache.index.emplace(std::move(key), index);
    cache.sets.push_back({std::move(states), flags});
    cache.leads.resize(cache.leads.size() + kinds, kUnknown);
    return index;
  }

  // Where a character of `kind`, `c` among them, leads from `set`; found once, then cached.
  int32_t Lead(Cache& cache, int32_t set, uint32_t kind, char32_t c) {
    if (_s.cacheBytes > kAllCachesBytes) {
      // The thread's caches are full: the other patterns' go.
      std::erase_if(_s.caches, [&](const auto& entry) {
        if (entry.second.get() == &cache) return false;
        _s.cacheBytes -= std::min(_s.cacheBytes, entry.second->bytes);
        return true;
      });
    }
    if (cache.bytes > kCacheBytes) {
      // Full: it starts again from the set in hand.
      Cache::Set kept = std::move(cache.sets[set]);
      _s.cacheBytes -= std::min(_s.cacheBytes, cache.bytes);
      cache.Clear();
      set = Intern(cache, std::move(kept.states), kept.flags);
      if (set == kOverBudget) return kOverBudget;
    }
    const Cache::Set& from = cache.sets[set];
    const char flags = from.flags;
    _place = {.atStart = (flags & Cache::kAtStart) != 0,
              .atEnd = false,
              .wordBefore = (flags & Cache::kWordBefore) != 0,
              .wordAfter = IsWord(c)};
    NextStep();
    for (const uint32_t state : from.states) Follow(state, true);
    if (_over) return kOverBudget;
    int32_t to = kFound;
    if (!_matched) {
      if (flags & Cache::kBeginsHere) Follow(_program.start, false);
      if (_over) return kOverBudget;
      std::vector<uint32_t> next;
      for (const uint32_t index : _s.next) {
        const State& state = _program.states[index];
        if (_program.Has(state.set, c)) next.push_back(state.out);
      }
      std::ranges::sort(next);
      next.erase(std::unique(next.begin(), next.end()), next.end());
      const char nextFlags =
          static_cast<char>((_program.fromStart ? 0 : Cache::kBeginsHere) | (IsWord(c) ? Cache::kWordBefore : 0));
      to = next.empty() && !(nextFlags & Cache::kBeginsHere) ? kDead : Intern(cache, std::move(next), nextFlags);
      if (to == kOverBudget) return to;
    }
    cache.leads[set * _program.bounds.size() + kind] = to;
    return to;
  }

  const Program& _program;
  uint64_t& _budget;
  Scratch& _s;
  Place _place;
  uint64_t _search = 0, _position = 0;
  bool _matched = false, _over = false;
};

}  // namespace

Pattern::Found CompiledPattern::Search(std::string_view text, uint64_t& budget) const {
  return Matcher(_program, budget).Run(text);
}

}  // namespace quorlen::json::pattern
