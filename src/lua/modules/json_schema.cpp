// The `SchemaDocument` and `SchemaValidator` of "rapidjson": documents checked against JSON Schema (draft 4).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lua/modules/json_dom.h"
#include "platform/base/errors.h"
#include "platform/base/json_library.h"
#include "platform/script/stack.h"

namespace quorlen::json {
namespace {

using Schema = rapidjson::GenericSchemaDocument<DomValue>;

// The memory that a validation holds at the most. A schema that applies itself to a member more than once, through
// `properties` and `patternProperties` say, doubles the library's validators at each level of a document.
constexpr int64_t kMaxValidationBytes = int64_t{256} << 20;

// The library's allocator for a validation's state, which counts the bytes that the validation holds.
class CountedAllocator {
 public:
  static const bool kNeedFree = true;

  CountedAllocator() = default;
  explicit CountedAllocator(std::atomic<int64_t>* held) : _held(held) {}

  void* Malloc(size_t size) {
    if (size == 0) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) throw std::bad_alloc();
    *header = {size, _held};
    if (_held) *_held += static_cast<int64_t>(size);
    return header + 1;
  }
  void* Realloc(void* original, size_t, size_t size) {
    void* moved = Malloc(size);
    if (original) {
      std::memcpy(moved, original, std::min(size, (static_cast<Header*>(original) - 1)->size));
      Free(original);
    }
    return moved;
  }
  static void Free(void* pointer) {
    if (!pointer) return;
    Header* header = static_cast<Header*>(pointer) - 1;
    if (header->held) *header->held -= static_cast<int64_t>(header->size);
    std::free(header);
  }

 private:
  struct alignas(std::max_align_t) Header {
    size_t size;
    std::atomic<int64_t>* held;
  };

  std::atomic<int64_t>* _held = nullptr;
};

using Validator =
    rapidjson::GenericSchemaValidator<Schema, rapidjson::BaseReaderHandler<rapidjson::UTF8<>>, CountedAllocator>;

// A compiled schema, with the JSON it was compiled from. Its validators share it, so closing it early leaves them
// working.
struct SchemaBox {
  SchemaBox(std::unique_ptr<Dom> from, std::unordered_set<const DomValue*> closed)
      : source(std::move(from)), closed(std::move(closed)), schema(*source) {}
  std::unique_ptr<Dom> source;
  // The schemas that stand for `"additionalProperties": false` (see `SchemaSource`).
  std::unordered_set<const DomValue*> closed;
  Schema schema;
};

struct ValidatorBox {
  explicit ValidatorBox(std::shared_ptr<SchemaBox> from)
      : schema(std::move(from)), allocator(&held), validator(schema->schema, &allocator) {}
  std::shared_ptr<SchemaBox> schema;
  std::atomic<int64_t> held = 0;
  CountedAllocator allocator;
  Validator validator;
};

// Hands a document's events to a validator for as long as the memory that the validation holds stays bounded.
class Bounded : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Bounded> {
 public:
  explicit Bounded(ValidatorBox& box) : _box(box) {}
  bool Null() { return Within(_box.validator.Null()); }
  bool Bool(bool value) { return Within(_box.validator.Bool(value)); }
  bool Int(int value) { return Within(_box.validator.Int(value)); }
  bool Uint(unsigned value) { return Within(_box.validator.Uint(value)); }
  bool Int64(int64_t value) { return Within(_box.validator.Int64(value)); }
  bool Uint64(uint64_t value) { return Within(_box.validator.Uint64(value)); }
  bool Double(double value) { return Within(_box.validator.Double(value)); }
  bool String(const char* text, rapidjson::SizeType size, bool copy) {
    return Within(_box.validator.String(text, size, copy));
  }
  bool Key(const char* text, rapidjson::SizeType size, bool copy) {
    return Within(_box.validator.Key(text, size, copy));
  }
  bool StartObject() { return Within(_box.validator.StartObject()); }
  bool StartArray() { return Within(_box.validator.StartArray()); }
  bool EndObject(rapidjson::SizeType count) { return Within(_box.validator.EndObject(count)); }
  bool EndArray(rapidjson::SizeType count) { return Within(_box.validator.EndArray(count)); }

  bool Exceeded() const { return _exceeded; }

 private:
  bool Within(bool going) {
    _exceeded = _box.held > kMaxValidationBytes;
    return going && !_exceeded;
  }

  ValidatorBox& _box;
  bool _exceeded = false;
};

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
// The validators of one value that a schema may ask for, unless it has more subschemas than that.
constexpr uint64_t kMaxSchemasPerValue = uint64_t{1} << 14;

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

// A local reference, which the library follows: a `$ref` text that starts with "#" and is a valid pointer.
std::optional<Pointer> LocalReference(const DomValue& object) {
  const auto member = object.FindMember("$ref");
  if (member == object.MemberEnd() || !member->value.IsString() || member->value.GetStringLength() == 0 ||
      member->value.GetString()[0] != '#') {
    return std::nullopt;
  }
  Pointer pointer(member->value.GetString(), member->value.GetStringLength());
  if (!pointer.IsValid()) return std::nullopt;
  return pointer;
}

// Whether the library finds a schema where `pointer` leads: an object it reached by the same steps, member names on
// objects and indexes on arrays.
bool Resolves(const Pointer& pointer, const DomValue& root) {
  const DomValue* at = &root;
  for (const Pointer::Token& token : std::span(pointer.GetTokens(), pointer.GetTokenCount())) {
    if (at->IsObject() && token.index == rapidjson::kPointerInvalidIndex) {
      const auto member = at->FindMember(DomValue::StringRefType(token.name, token.length));
      if (member == at->MemberEnd()) return false;
      at = &member->value;
    } else if (at->IsArray() && token.index != rapidjson::kPointerInvalidIndex && token.index < at->Size()) {
      at = &(*at)[token.index];
    } else {
      return false;
    }
  }
  return at->IsObject();
}

// Readies a schema's JSON for the library, which compiles every object in it as a schema, and refuses what it could not
// take. Where a subschema must be an object and is not, it becomes the empty schema, as the library's own default.
class SchemaSource {
 public:
  SchemaSource(lua_State* L, Dom& root) : L(L), _root(root) {}

  // Gives the schemas that stand for `"additionalProperties": false`.
  std::unordered_set<const DomValue*> Ready() {
    Walk(_root);
    ReadySubschemas();
    return std::move(_closed);
  }

 private:
  // Every object: its patterns compile within bounds, and its chain of references ends.
  void Walk(const DomValue& value) {
    if (value.IsArray()) {
      for (const DomValue& item : value.GetArray()) Walk(item);
      return;
    }
    if (!value.IsObject()) return;
    Follow(value);
    // The library reads the names that a property depends on as texts without looking.
    if (const auto dependencies = value.FindMember("dependencies");
        dependencies != value.MemberEnd() && dependencies->value.IsObject()) {
      for (const auto& dependency : dependencies->value.GetObject()) {
        const auto& names = dependency.value;
        if (names.IsArray() &&
            std::ranges::any_of(names.GetArray(), [](const DomValue& name) { return !name.IsString(); }))
          luaL_error(L, "invalid dependencies in schema: a name that is not a text");
      }
    }
    for (const auto& member : value.GetObject()) {
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      if (name == "pattern" && member.value.IsString()) CheckPattern(member.value.GetString());
      if (name == "patternProperties") {
        // The library reads it as an object without looking.
        if (!member.value.IsObject()) luaL_error(L, "invalid patternProperties in schema: not an object");
        for (const auto& property : member.value.GetObject()) CheckPattern(property.name.GetString());
      }
      Walk(member.value);
    }
  }

  void CheckPattern(const char* pattern) {
    const PatternShape shape(pattern);
    bool compiles = !shape.Loops() && shape.Steps() <= kMaxPatternSteps &&
                    Times(shape.States(), shape.Steps()) <= kMaxCharacterSteps &&
                    (_states += shape.States()) <= kMaxPatternStates;
    try {
      if (compiles) rapidjson::internal::GenericRegex<rapidjson::UTF8<>, Budget> regex(pattern, &_budget);
    } catch (const FormatError&) {
      compiles = false;
    }
    if (!compiles) luaL_error(L, "invalid pattern in schema: %s", pattern);
  }

  // The library follows a reference to another straight away, recursing, and reads its target as an object without
  // looking. Each chain is followed once, remembering its length.
  void Follow(const DomValue& object) {
    constexpr int kOnPath = -1;
    std::vector<const DomValue*> path;
    int rest = 0;
    for (const DomValue* at = &object; at && at->IsObject();) {
      const std::optional<Pointer> pointer = LocalReference(*at);
      if (!pointer) break;
      if (const auto known = _chains.find(at); known != _chains.end()) {
        if (known->second == kOnPath) Refuse(object, "the references form a cycle");
        rest = known->second;
        break;
      }
      _chains[at] = kOnPath;
      path.push_back(at);
      at = pointer->Get(_root);
      if (at && !at->IsObject()) Refuse(object, "it leads to a value that is not a schema");
    }
    for (size_t i = path.size(); i-- > 0;) _chains[path[i]] = rest += 1;
    if (rest > kMaxDocumentDepth) Refuse(object, "the references are chained too deeply");
  }

  // The schemas that validation reaches from the root, through subschemas and references. Validation applies some
  // subschemas (and the targets of references) to the same value: the library would do that without end in a cycle.
  void ReadySubschemas() {
    std::vector<DomValue*> pending{&_root};
    std::unordered_set<const DomValue*> seen;
    std::unordered_map<const DomValue*, std::vector<const DomValue*>> sameValue;
    std::unordered_set<const DomValue*> references;
    while (!pending.empty()) {
      DomValue* schema = pending.back();
      pending.pop_back();
      if (!schema->IsObject() || !seen.insert(schema).second) continue;
      if (std::optional<Pointer> pointer = LocalReference(*schema)) {
        // To the end of the chain, as the library resolves it; a reference the library cannot resolve leaves it
        // nothing to validate with.
        DomValue* target = schema;
        while (target && target->IsObject() && (pointer = LocalReference(*target))) {
          if (!(target = pointer->Get(_root)) || !Resolves(*pointer, _root)) Refuse(*schema, "it leads nowhere");
        }
        pending.push_back(target);
        sameValue[schema].push_back(target);
        references.insert(schema);
        continue;
      }
      CloseWithSchema(*schema);
      Subschemas(*schema, [&](DomValue& subschema, bool same) {
        if (!subschema.IsObject()) subschema.SetObject();
        pending.push_back(&subschema);
        if (same) sameValue[schema].push_back(&subschema);
      });
    }
    RefuseEndlessOrCostly(sameValue, references, std::max<uint64_t>(kMaxSchemasPerValue, 4 * seen.size()));
  }

  // The library validates a value with each schema that applies to it at once, one validator each, and a shared
  // subschema once for each way that leads to it: references can make their number grow with the power of the
  // schema's size. A reference itself is the schema it leads to.
  void RefuseEndlessOrCostly(const std::unordered_map<const DomValue*, std::vector<const DomValue*>>& next,
                             const std::unordered_set<const DomValue*>& references, uint64_t most) {
    enum State { kNew, kOnPath, kDone };
    std::unordered_map<const DomValue*, State> states;
    std::unordered_map<const DomValue*, uint64_t> validators;
    for (const auto& [start, ignored] : next) {
      if (states[start] != kNew) continue;
      std::vector<std::pair<const DomValue*, size_t>> path{{start, 0}};
      states[start] = kOnPath;
      while (!path.empty()) {
        const auto [schema, done] = path.back();
        const auto found = next.find(schema);
        if (found == next.end() || done == found->second.size()) {
          uint64_t& count = validators[schema];
          count = references.contains(schema) ? 0 : 1;
          if (found != next.end()) {
            for (const DomValue* following : found->second) count = Sum(count, validators[following]);
          }
          if (count > most) luaL_error(L, "invalid $ref in schema: the references apply too many schemas to one value");
          states[schema] = kDone;
          path.pop_back();
          continue;
        }
        ++path.back().second;
        const DomValue* following = found->second[done];
        if (states[following] == kOnPath) luaL_error(L, "invalid $ref in schema: a schema applies itself to its value");
        if (states[following] == kNew) states[following] = kOnPath, path.emplace_back(following, 0);
      }
    }
  }

  // The places where the library compiles a subschema, and whether it applies that to the same value. Of members with
  // the same name it reads the first.
  template <class Visit>
  static void Subschemas(DomValue& schema, const Visit& visit) {
    const auto member = [&](const char* name) {
      const auto found = schema.FindMember(name);
      return found == schema.MemberEnd() ? nullptr : &found->value;
    };
    const auto each = [&](DomValue* list, bool same) {
      if (list && list->IsArray()) {
        for (DomValue& item : list->GetArray()) visit(item, same);
      }
    };
    const auto members = [&](DomValue* object, bool same) {
      if (!object || !object->IsObject()) return;
      for (auto& item : object->GetObject()) {
        // Dependencies that are not schemas are lists of names.
        if (!same || item.value.IsObject()) visit(item.value, same);
      }
    };
    for (const char* name : {"allOf", "anyOf", "oneOf"}) each(member(name), true);
    if (DomValue* value = member("not")) visit(*value, true);
    members(member("dependencies"), true);
    members(member("properties"), false);
    members(member("patternProperties"), false);
    for (const char* name : {"additionalProperties", "additionalItems"}) {
      if (DomValue* value = member(name); value && value->IsObject()) visit(*value, false);
    }
    if (DomValue* items = member("items"); items && items->IsObject()) {
      visit(*items, false);
    } else {
      each(items, false);
    }
  }

  // The library validates the value of a name that a pattern matches, where other names are not allowed, with the
  // schema of the name before it, or with none, which breaks its stack. A schema that nothing passes, in place of
  // `false`, has the same meaning without that path: `Validate` names its failure as the library names `false`'s.
  void CloseWithSchema(DomValue& schema) {
    const auto patterns = schema.FindMember("patternProperties");
    const auto additional = schema.FindMember("additionalProperties");
    if (patterns == schema.MemberEnd() || additional == schema.MemberEnd() || !additional->value.IsFalse()) return;
    additional->value.SetObject().AddMember("not", DomValue(rapidjson::kObjectType), allocator);
    _closed.insert(&additional->value);
  }

  [[noreturn]] void Refuse(const DomValue& object, const char* why) {
    const DomValue& reference = object["$ref"];
    luaL_error(L, "invalid $ref in schema: %s (%s)", reference.GetString(), why);
    std::abort();
  }

  lua_State* L;
  Dom& _root;
  uint64_t _states = 0;
  Budget _budget;
  std::unordered_map<const DomValue*, int> _chains;
  std::unordered_set<const DomValue*> _closed;
};

// A text that cannot be read raises, where it would otherwise leave the empty schema, which accepts every document.
int NewSchema(lua_State* L) {
  auto source = std::make_unique<Dom>();
  source->SetObject();
  if (lua_type(L, 1) == LUA_TSTRING) {
    const std::string_view text = script::ReadString(L, 1);
    if (const rapidjson::ParseResult result = ParseInto(*source, text, kMaxDocumentDepth); result.IsError()) {
      if (result.Code() == rapidjson::kParseErrorTermination) luaL_error(L, "nested too depth");
      luaL_where(L, 1);
      lua_pushliteral(L, "invalid schema: ");
      PushParseError(L, result, text);
      lua_concat(L, 3);
      lua_error(L);
    }
  } else if (lua_istable(L, 1)) {
    ToDom(L, 1, *source);
  } else if (lua_type(L, 1) == LUA_TUSERDATA) {
    source->CopyFrom(DocumentAt(L, 1), allocator);
  } else if (!lua_isnone(L, 1)) {
    luaL_argerror(L, 1,
                  lua_pushfstring(L, "none, string, table or %s expected, got %s", kDocumentMeta, luaL_typename(L, 1)));
  }
  if (Depth(*source) > kMaxDocumentDepth) luaL_error(L, "nested too depth");
  std::unordered_set<const DomValue*> closed = SchemaSource(L, *source).Ready();
  PushBoxed(L, kSchemaMeta, std::make_shared<SchemaBox>(std::move(source), std::move(closed)));
  return 1;
}

int NewValidator(lua_State* L) {
  Boxed<SchemaBox>(L, 1, kSchemaMeta);
  auto schema = *static_cast<std::shared_ptr<SchemaBox>*>(lua_touserdata(L, 1));
  PushBoxed(L, kValidatorMeta, std::make_shared<ValidatorBox>(std::move(schema)));
  return 1;
}

// A pointer as a URI fragment: "#", then each token after "/", with "~0" and "~1" for "~" and "/" and every byte but
// A-Z, a-z, 0-9, "-", "." and "_" percent-encoded. The library's own writer reads past a name that is not UTF-8.
template <class Place>
std::string Fragment(const Place& place) {
  std::string text = "#";
  for (const auto& token : std::span(place.GetTokens(), place.GetTokenCount())) {
    text += '/';
    for (const unsigned char c : std::string_view(token.name, token.length)) {
      if (c == '~' || c == '/') {
        text += c == '~' ? "~0" : "~1";
      } else if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.' ||
                 c == '_') {
        text += static_cast<char>(c);
      } else {
        text += {'%', kHexDigits[c >> 4], kHexDigits[c & 15]};
      }
    }
  }
  return text;
}

int Validate(lua_State* L) {
  ValidatorBox& box = *Boxed<ValidatorBox>(L, 1, kValidatorMeta);
  Validator& validator = box.validator;
  const Dom& dom = DocumentAt(L, 2);
  validator.Reset();
  Bounded bounded(box);
  dom.Accept(bounded);
  if (bounded.Exceeded()) {
    validator.Reset();
    luaL_error(L, "the schema needs more than %d MiB to validate this document",
               static_cast<int>(kMaxValidationBytes >> 20));
  }
  const bool valid = validator.IsValid();
  const std::string pointer = valid ? "" : Fragment(validator.GetInvalidDocumentPointer());
  const char* keyword = valid ? nullptr : validator.GetInvalidSchemaKeyword();
  std::string failed = keyword ? keyword : "";
  if (!valid && box.schema->closed.contains(validator.GetInvalidSchemaPointer().Get(*box.schema->source))) {
    failed = "additionalProperties";
  }
  validator.Reset();
  lua_pushboolean(L, valid);
  if (valid) return 1;
  lua_pushfstring(L, "invalid \"%s\" in document at pointer \"%s\"", failed.c_str(), pointer.c_str());
  return 2;
}

}  // namespace

void AddSchemas(lua_State* L) {
  using script::Guarded;
  const luaL_Reg schema[] = {{"__gc", CloseBoxed<SchemaBox, kSchemaMeta>}, {}};
  NewClass(L, kSchemaMeta, schema);
  const luaL_Reg validator[] = {
      {"validate", Guarded<Validate>}, {"__gc", CloseBoxed<ValidatorBox, kValidatorMeta>}, {}};
  NewClass(L, kValidatorMeta, validator);
  const luaL_Reg constructors[] = {
      {"SchemaDocument", Guarded<NewSchema>}, {"SchemaValidator", Guarded<NewValidator>}, {}};
  luaL_setfuncs(L, constructors, 0);
}

}  // namespace quorlen::json
