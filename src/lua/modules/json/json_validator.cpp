/*
 * Compiles a JSON Schema into a graph of nodes, then judges documents by walking that graph and
 * the document together. Compilation follows local references, gives each schema object one node
 * however many places lead to it, and works from a list of pending nodes, so recursive schemas
 * end. The walk runs in two modes: one records the keyword and place of the first failure, the
 * other gives bare verdicts, which are kept for schemas reached in more than one way. Nodes point
 * into the schema's JSON, which must outlive them unchanged. Walk state belongs to a single
 * validation, so a compiled schema stays constant.
 */
#include "lua/modules/json/json_validator.h"

#include <fmt/format.h>

#include <sodium.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lua/modules/json/json_pattern.h"
#include "lua/modules/json/json_validator_equal.h"
#include "platform/base/errors.h"
#include "platform/base/threads.h"

namespace quorlen::json {

namespace {

// The kinds of value that `type` names, as bits. "number" takes integers too.
enum TypeBit : uint8_t {
  kNullBit = 1,
  kBooleanBit = 2,
  kObjectBit = 4,
  kArrayBit = 8,
  kStringBit = 16,
  kNumberBit = 32,
  kIntegerBit = 64,
  // The sum of the seven bits above, for a schema without `type`.
  kEveryBit = 127
};

// Stands for no limit: the counts compared with it are 32-bit, so none can exceed it.
constexpr uint32_t kUnbounded = ~0u;

// A schema's unsigned keyword, which only an integer within 32 bits sets.
void ReadCount(const DomValue& schema, const char* name, uint32_t& out) {
  const auto member = schema.FindMember(name);
  // A negative number, a fraction or 4294967296 leaves `out` at its default, as if the keyword
  // were absent.
  if (member != schema.MemberEnd() && member->value.IsUint64() && member->value.GetUint64() <= kUnbounded) {
    out = static_cast<uint32_t>(member->value.GetUint64());
  }
}

void ReadFlag(const DomValue& schema, const char* name, bool& out) {
  const auto member = schema.FindMember(name);
  if (member != schema.MemberEnd() && member->value.IsBool()) out = member->value.GetBool();
}

const DomValue* Member(const DomValue& schema, const char* name) {
  const auto member = schema.FindMember(name);
  return member == schema.MemberEnd() ? nullptr : &member->value;
}

// Takes the stored length, so a text with zero bytes in it is viewed whole.
std::string_view Text(const DomValue& value) { return {value.GetString(), value.GetStringLength()}; }

}  // namespace

// Gives nothing for an object without a `$ref`, or whose `$ref` is not a text, is empty, does not
// begin with '#' or is no valid pointer. Callers then treat the object as an ordinary schema and
// read its other keywords.
std::optional<Pointer> LocalReference(const DomValue& object) {
  const DomValue* reference = Member(object, "$ref");
  if (!reference || !reference->IsString() || reference->GetStringLength() == 0 || reference->GetString()[0] != '#') {
    return std::nullopt;
  }
  Pointer pointer(reference->GetString(), reference->GetStringLength());
  if (!pointer.IsValid()) return std::nullopt;
  return pointer;
}

// One schema object. A null schema is the empty one, which accepts everything.
struct SchemaNode {
  struct Property {
    // A view into the schema's JSON, as are the keys of `propertyIndex`; no text is copied.
    std::string_view name;
    const SchemaNode* schema = nullptr;
    const SchemaNode* dependencySchema = nullptr;
    // The properties, by index, that this one needs beside it, where its dependency is a list of names.
    std::vector<uint32_t> needs;
    // Tells an empty list of names from no list at all, and is tested before `dependencySchema`,
    // so a list wins where both are set.
    bool hasNeeds = false;
    bool required = false;
  };
  struct PatternProperty {
    std::unique_ptr<const Pattern> pattern;
    const SchemaNode* schema = nullptr;
  };

  // Starts with every kind allowed; a `type` keyword clears it and adds back what it names.
  uint8_t types = kEveryBit;
  // The values of `enum` with their hashes, in the order of the hashes.
  std::vector<std::pair<uint64_t, const DomValue*>> values;
  std::vector<const SchemaNode*> allOf, anyOf, oneOf;
  const SchemaNode* not_ = nullptr;
  bool hasNot = false;

  // The names of `properties`, `required` and `dependencies`, each once, in that order; a name that only the latter
  // two give has the empty schema.
  std::vector<Property> properties;
  // Stays empty up to eight properties, where `Find` scans the vector instead. Once filled it must
  // hold every property, as `Find` then looks nowhere else.
  std::unordered_map<std::string_view, uint32_t> propertyIndex;
  std::vector<PatternProperty> patternProperties;
  const SchemaNode* additionalProperties = nullptr;
  bool hasAdditionalSchema = false, additionalAllowed = true;
  bool hasRequired = false, hasDependencies = false;
  uint32_t minProperties = 0, maxProperties = kUnbounded;

  const SchemaNode* items = nullptr;
  bool hasItems = false;
  std::vector<const SchemaNode*> tuple;
  const SchemaNode* additionalItems = nullptr;
  bool hasAdditionalItemsSchema = false, additionalItemsAllowed = true;
  uint32_t minItems = 0, maxItems = kUnbounded;
  bool uniqueItems = false;

  uint32_t minLength = 0, maxLength = kUnbounded;
  std::unique_ptr<const Pattern> pattern;

  // The bounds stay as JSON values to keep their number kind. Integers can then be compared as
  // integers: 9007199254740992 against a minimum of 9007199254740993 fails, while as doubles the
  // two would be equal.
  const DomValue* minimum = nullptr;
  const DomValue* maximum = nullptr;
  const DomValue* multipleOf = nullptr;
  bool exclusiveMinimum = false, exclusiveMaximum = false;

  // The places that lead here, references among them. Where there are two or more, a value may meet this schema
  // more than once, and its verdicts are kept: its index among those schemas.
  int ways = 0;
  // Stays -1 while one place leads here, which tells `Walk::Judge` to keep no verdict.
  int shared = -1;

  // The index returned also serves as the index into the `present` flags of an object under
  // validation.
  std::optional<uint32_t> Find(std::string_view name) const {
    if (!propertyIndex.empty()) {
      const auto found = propertyIndex.find(name);
      return found == propertyIndex.end() ? std::nullopt : std::optional(found->second);
    }
    for (uint32_t i = 0; i < properties.size(); ++i) {
      if (properties[i].name == name) return i;
    }
    return std::nullopt;
  }
};

struct CompiledSchema::Nodes {
  explicit Nodes(const DomValue& root) : root(root) {}

  // The node of the schema at `value`, where a schema must be, after references.
  const SchemaNode* At(const DomValue& value) {
    // Null is the node that accepts everything, so a value that is no object constrains nothing.
    if (!value.IsObject()) return nullptr;
    const DomValue* target = &value;
    while (const std::optional<Pointer> pointer = LocalReference(*target)) target = Resolve(*pointer, root);
    // The map is keyed by the end of the reference chain, so a reference and the place it names
    // share one node. The node is entered before it is compiled, so a schema that refers to itself
    // finds its own node and is not queued again.
    SchemaNode*& node = nodes[target];
    if (!node) {
      // Each node has its own allocation, so pointers to it stay valid as more are made. It may be
      // handed out before `CompileAll` has filled it in.
      owned.push_back(std::make_unique<SchemaNode>());
      node = owned.back().get();
      pending.emplace_back(target, node);
    }
    // The index is given at the second arrival exactly, so a third one leaves it as it is. The
    // indices run from 0 without gaps, which lets a walk hold scalar verdicts in a plain vector of
    // `shared` entries.
    if (++node->ways == 2) node->shared = shared++;
    return node;
  }

  // `additionalItems` and `additionalProperties`: false refuses what is additional, a schema judges it.
  void ReadAdditional(const DomValue& schema, const char* name, bool& allowed, bool& hasSchema,
                      const SchemaNode*& out) {
    const DomValue* additional = Member(schema, name);
    if (!additional) return;
    // Anything but a boolean or an object leaves the defaults, which allow what is additional.
    if (additional->IsBool()) {
      allowed = additional->GetBool();
    } else if (additional->IsObject()) {
      hasSchema = true, out = At(*additional);
    }
  }

  static std::unique_ptr<const Pattern> CompilePattern(std::string_view source) {
    std::string why;
    auto pattern = Pattern::Compile(source, why);
    if (!pattern) {
      // The message shows the pattern up to its first zero byte.
      throw FormatError(fmt::format("invalid pattern in schema: {} ({})", source.substr(0, source.find('\0')), why));
    }
    return pattern;
  }

  void List(const DomValue& schema, const char* name, std::vector<const SchemaNode*>& out) {
    if (const DomValue* list = Member(schema, name); list && list->IsArray()) {
      for (const DomValue& item : list->GetArray()) out.push_back(At(item));
    }
  }

  // Returns the index of the name, adding it if it is new. It may grow `node.properties`, so no
  // reference into that vector may be held across a call.
  uint32_t AddName(SchemaNode& node, std::string_view name) {
    if (const std::optional<uint32_t> known = node.Find(name)) return *known;
    node.properties.push_back({.name = name});
    // The ninth name brings all nine into the map at once; from the tenth on, each is added
    // singly. With eight or fewer the map stays empty and lookups scan.
    if (node.properties.size() == 9) {
      for (uint32_t i = 0; i < node.properties.size(); ++i) node.propertyIndex.emplace(node.properties[i].name, i);
    } else if (!node.propertyIndex.empty()) {
      node.propertyIndex.emplace(name, node.properties.size() - 1);
    }
    return node.properties.size() - 1;
  }

  // Fills in one node. Subschemas are only requested through `At`, which queues them, so this does
  // not recurse into them.
  void Compile(const DomValue& schema, SchemaNode& node) {
    if (const DomValue* type = Member(schema, "type")) {
      // From here only named kinds count. A `type` that names none of the kinds below leaves no
      // bits, and the schema refuses every value.
      node.types = 0;
      const auto add = [&](const DomValue& name) {
        if (!name.IsString()) return;
        // "number" sets both bits and "integer" one, so a schema of type "integer" refuses a value
        // held as a double, such as 3.0, while "number" takes both 3 and 3.0.
        static constexpr std::pair<std::string_view, uint8_t> kNames[] = {{"null", kNullBit},
                                                                          {"boolean", kBooleanBit},
                                                                          {"object", kObjectBit},
                                                                          {"array", kArrayBit},
                                                                          {"string", kStringBit},
                                                                          {"integer", kIntegerBit},
                                                                          {"number", kNumberBit | kIntegerBit}};
        for (const auto& [text, kinds] : kNames) {
          if (Text(name) == text) node.types |= kinds;
        }
      };
      if (type->IsArray()) {
        for (const DomValue& name : type->GetArray()) add(name);
      } else {
        add(*type);
      }
    }
    if (const DomValue* values = Member(schema, "enum"); values && values->IsArray()) {
      // `Walk` looks these hashes up with a hasher of its own, so the two must give equal values
      // equal hashes.
      for (const DomValue& value : values->GetArray()) node.values.emplace_back(hasher.Hash(value), &value);
      // `ValidEnd` finds candidates by binary search, which needs this order.
      std::ranges::sort(node.values, {}, &std::pair<uint64_t, const DomValue*>::first);
    }
    List(schema, "allOf", node.allOf);
    List(schema, "anyOf", node.anyOf);
    List(schema, "oneOf", node.oneOf);
    if (const DomValue* not_ = Member(schema, "not"); not_ && not_->IsObject())
      node.hasNot = true, node.not_ = At(*not_);

    CompileObject(schema, node);

    if (const DomValue* items = Member(schema, "items")) {
      if (items->IsObject()) {
        node.hasItems = true, node.items = At(*items);
      } else if (items->IsArray()) {
        for (const DomValue& item : items->GetArray()) node.tuple.push_back(At(item));
      }
    }
    ReadCount(schema, "minItems", node.minItems);
    ReadCount(schema, "maxItems", node.maxItems);
    ReadAdditional(schema, "additionalItems", node.additionalItemsAllowed, node.hasAdditionalItemsSchema,
                   node.additionalItems);
    ReadFlag(schema, "uniqueItems", node.uniqueItems);

    ReadCount(schema, "minLength", node.minLength);
    ReadCount(schema, "maxLength", node.maxLength);
    if (const DomValue* pattern = Member(schema, "pattern"); pattern && pattern->IsString()) {
      node.pattern = CompilePattern(Text(*pattern));
    }

    if (const DomValue* minimum = Member(schema, "minimum"); minimum && minimum->IsNumber()) node.minimum = minimum;
    if (const DomValue* maximum = Member(schema, "maximum"); maximum && maximum->IsNumber()) node.maximum = maximum;
    ReadFlag(schema, "exclusiveMinimum", node.exclusiveMinimum);
    ReadFlag(schema, "exclusiveMaximum", node.exclusiveMaximum);
    // Only positive divisors are kept, which `IntegerInRange` and `UnsignedInRange` rely on when
    // they take a remainder by it.
    if (const DomValue* multiple = Member(schema, "multipleOf");
        multiple && multiple->IsNumber() && multiple->GetDouble() > 0.0) {
      node.multipleOf = multiple;
    }
  }

  // Works in two passes: all names are added first, then schemas, flags and needs are filled in.
  // After the first pass the vector no longer grows, so indices can be looked up without a check
  // and references into it hold.
  void CompileObject(const DomValue& schema, SchemaNode& node) {
    const DomValue* properties = Member(schema, "properties");
    const DomValue* required = Member(schema, "required");
    const DomValue* dependencies = Member(schema, "dependencies");
    if (properties && properties->IsObject()) {
      for (const auto& property : properties->GetObject()) AddName(node, Text(property.name));
    }
    if (required && required->IsArray()) {
      for (const DomValue& name : required->GetArray()) {
        if (name.IsString()) AddName(node, Text(name));
      }
    }
    if (dependencies && dependencies->IsObject()) {
      for (const auto& dependency : dependencies->GetObject()) {
        AddName(node, Text(dependency.name));
        if (!dependency.value.IsArray()) continue;
        // The names needed get entries too, even if `properties` lacks them, because their
        // presence must be tracked to judge the dependency.
        for (const DomValue& name : dependency.value.GetArray()) {
          if (name.IsString()) AddName(node, Text(name));
        }
      }
    }
    // Of a name given twice, the last schema holds.
    if (properties && properties->IsObject()) {
      for (const auto& property : properties->GetObject()) {
        node.properties[*node.Find(Text(property.name))].schema = At(property.value);
      }
    }
    if (const DomValue* patterns = Member(schema, "patternProperties"); patterns && patterns->IsObject()) {
      for (const auto& property : patterns->GetObject()) {
        // The patterns stay a list, not an index by name, as one member name may match several of
        // them.
        node.patternProperties.push_back({CompilePattern(Text(property.name)), At(property.value)});
      }
    }
    if (required && required->IsArray()) {
      for (const DomValue& name : required->GetArray()) {
        if (name.IsString()) node.properties[*node.Find(Text(name))].required = node.hasRequired = true;
      }
    }
    if (dependencies && dependencies->IsObject()) {
      node.hasDependencies = true;
      for (const auto& dependency : dependencies->GetObject()) {
        // This reference lasts through the loop body because `At` adds nodes but no properties to
        // this one.
        SchemaNode::Property& source = node.properties[*node.Find(Text(dependency.name))];
        if (dependency.value.IsArray()) {
          source.hasNeeds = true;
          // A property listed twice in `dependencies` keeps the needs of its last list only.
          source.needs.clear();
          for (const DomValue& name : dependency.value.GetArray()) {
            if (name.IsString()) source.needs.push_back(*node.Find(Text(name)));
          }
          std::ranges::sort(source.needs);
        } else if (dependency.value.IsObject()) {
          source.dependencySchema = At(dependency.value);
        }
      }
    }
    ReadAdditional(schema, "additionalProperties", node.additionalAllowed, node.hasAdditionalSchema,
                   node.additionalProperties);
    ReadCount(schema, "minProperties", node.minProperties);
    ReadCount(schema, "maxProperties", node.maxProperties);
  }

  // Compiles every schema that the root leads to, without recursing.
  const SchemaNode* CompileAll() {
    // Counts as one way to the root, so a single "#" reference elsewhere makes the root shared.
    const SchemaNode* first = At(root);
    while (!pending.empty()) {
      // Copied, not referenced: `Compile` appends to `pending`, which could move its elements.
      const auto [schema, node] = pending.back();
      pending.pop_back();
      Compile(*schema, *node);
    }
    hasher = CanonicalHasher();
    return first;
  }

  const DomValue& root;
  // For the values of `enum`, while they are compiled.
  CanonicalHasher hasher;
  std::vector<std::pair<const DomValue*, SchemaNode*>> pending;
  std::unordered_map<const DomValue*, SchemaNode*> nodes;
  std::vector<std::unique_ptr<SchemaNode>> owned;
  int shared = 0;
};

namespace {

// Validations recurse once for each schema that meets a value, through the document's levels and the schemas that
// apply to one value; past this, or near the end of the stack, they stop.
constexpr int kMaxDepth = 12000;

// The verdicts of shared schemas on containers, as a cache: sets of `kWays` slots, the set of a verdict chosen by a
// hash of its schema and value under the process's key, so that no document can choose which verdicts put out which.
// It grows once three quarters full, up to a bound that it asks for once it is large; past that, a new verdict
// takes the place of the oldest of its set. A verdict found moves to the front of its set.
class VerdictCache {
 public:
  // 65536 slots. Up to this size the cache grows without asking for a bound, which spares small
  // validations the count of the document's values.
  static constexpr size_t kSmall = size_t{1} << 16;

  // The hash that places a verdict, for `Find` and `Keep`.
  static uint64_t Hash(int schema, const DomValue* value) {
    // The address stands for the value, so the document must not change or move during a
    // validation.
    const uint64_t words[2] = {static_cast<uint64_t>(schema), reinterpret_cast<uintptr_t>(value)};
    uint64_t hash = 0;
    crypto_shorthash(reinterpret_cast<unsigned char*>(&hash), reinterpret_cast<const unsigned char*>(words),
                     sizeof words, CanonicalHasher::ProcessKey().data());
    return hash;
  }

  std::optional<bool> Find(uint64_t hash, int schema, const DomValue* value) {
    if (_slots.empty()) return std::nullopt;
    Slot* set = SetOf(hash);
    for (size_t way = 0; way < kWays; ++way) {
      // Both parts are compared, since different verdicts may fall into one set.
      if (set[way].value == value && set[way].schema == schema) {
        const Slot found = set[way];
        // Shifts the slots before the one found back by one and puts it in front, so the last slot
        // of a set is the one used longest ago.
        std::copy_backward(set, set + way, set + way + 1);
        set[0] = found;
        return found.valid;
      }
    }
    return std::nullopt;
  }

  // `bound` gives the most slots that the cache may have, and is asked once it has `kSmall`.
  template <class Bound>
  void Keep(uint64_t hash, int schema, const DomValue* value, bool valid, const Bound& bound) {
    // An empty cache passes this test too, as 0 >= 0, and gets its first 64 slots here. With 64
    // slots, the next growth comes once 48 are held.
    if (_held >= _slots.size() / 4 * 3 && _slots.size() < _bound) {
      if (_slots.size() >= kSmall && !_bounded) {
        // Rounded down to a power of two, since `SetOf` masks the hash with the number of sets.
        // The maximum keeps the bound from falling below the size already reached.
        _bound = std::max(kSmall, std::bit_floor(bound()));
        _bounded = true;
      }
      if (_slots.size() < _bound) Grow();
    }
    Slot* set = SetOf(hash);
    // Sets fill from the front, so an empty last slot means that the set has room and the count
    // rises; otherwise the last verdict is dropped and the count stays.
    _held += set[kWays - 1].value == nullptr;
    std::copy_backward(set, set + kWays - 1, set + kWays);
    set[0] = {value, schema, valid};
  }

 private:
  static constexpr size_t kWays = 4;
  struct Slot {
    const DomValue* value = nullptr;
    int schema = 0;
    bool valid = false;
  };

  // Needs a cache that is not empty, with a power of two of slots. With 64 slots there are 16
  // sets: a hash ending in 0x2B gives 0x2B & 15 = 11, the set of slots 44 to 47.
  Slot* SetOf(uint64_t hash) { return &_slots[(hash & (_slots.size() / kWays - 1)) * kWays]; }

  // Twice the slots, each verdict in its new set in the order it had: a set's verdicts go to two sets, so none is lost.
  void Grow() {
    std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(std::max<size_t>(64, 2 * _slots.size())));
    // Goes backwards because each insertion is at the front: the front verdict of an old set is
    // inserted last and so stays first.
    for (size_t at = old.size(); at-- > 0;) {
      if (!old[at].value) continue;
      Slot* set = SetOf(Hash(old[at].schema, old[at].value));
      std::copy_backward(set, set + kWays - 1, set + kWays);
      set[0] = old[at];
    }
  }

  std::vector<Slot> _slots;
  size_t _held = 0;
  size_t _bound = ~size_t{0};
  bool _bounded = false;
};

// One validation: in `kPlaced` mode it names the place of the first failure, else it only judges.
class Walk {
 public:
  Walk(const DomValue& document, uint64_t budget, int shared)
      : _document(document), _budget(budget), _shared(shared), _scalarVerdicts(shared, kUnknown) {}

  template <bool kPlaced>
  bool Valid(const SchemaNode* schema, const DomValue& value);

  std::optional<CompiledSchema::Failure> failure;

 private:
  struct Token {
    std::string_view name;
    uint32_t index;
    bool isIndex;
  };

  // Returns false so that callers can end with it. In the mode without places it builds nothing,
  // which keeps failed branches of `anyOf` or `not` cheap and leaves `failure` untouched.
  template <bool kPlaced>
  bool Fail(const char* keyword) {
    if constexpr (kPlaced) {
      // Spelt as a URI fragment: a member "a/b" and then the item at index 2 give "#/a~1b/2".
      std::string pointer = "#";
      for (const Token& token : _path) {
        pointer += '/';
        if (token.isIndex) {
          pointer += std::to_string(token.index);
        } else {
          AppendFragmentToken(pointer, token.name);
        }
      }
      failure = CompiledSchema::Failure{keyword, std::move(pointer)};
    }
    return false;
  }

  bool Judge(const SchemaNode* schema, const DomValue& value);
  size_t Values();
  template <bool kPlaced>
  bool ValidNumber(const SchemaNode& schema, const DomValue& value);
  template <bool kPlaced>
  bool ValidString(const SchemaNode& schema, const DomValue& value);
  template <bool kPlaced>
  bool ValidObject(const SchemaNode& schema, const DomValue& value);
  template <bool kPlaced>
  bool ValidArray(const SchemaNode& schema, const DomValue& value);
  template <bool kPlaced>
  bool ValidMember(const SchemaNode& schema, const DomValue::Member& member, bool* present);
  template <bool kPlaced>
  bool ValidEnd(const SchemaNode& schema, const DomValue& value);
  template <bool kPlaced>
  bool IntegerInRange(const SchemaNode& schema, int64_t value);
  template <bool kPlaced>
  bool UnsignedInRange(const SchemaNode& schema, uint64_t value);
  template <bool kPlaced>
  bool DoubleInRange(const SchemaNode& schema, double value, bool minimum, bool maximum, bool multiple);
  bool Matches(const Pattern& pattern, std::string_view text);

  const DomValue& _document;
  uint64_t _budget;
  int _depth = 0;
  // The way from the document's root to the value being judged, kept only in `kPlaced` mode. A
  // failure leaves it unwound, which does no harm as the first failure ends the walk.
  std::vector<Token> _path;
  VerdictCache _verdicts;
  // The slots of the cache: a few for each value of the document, once they are many.
  static constexpr size_t kVerdictsPerValue = 4;
  // Verdicts on containers that were worked out rather than found kept. Were every verdict kept, there would be at most
  // one for each shared schema and value; past that, what is put out of the cache is worked out again and again, and
  // the validation stops.
  uint64_t _misses = 0;
  uint64_t _missBound = VerdictCache::kSmall;
  bool _missesBounded = false;
  int _shared;
  size_t _values = 0;
  // The verdicts on the value without content judged last, by shared schema: a scalar or an empty container has no
  // content, so that its judgments come together, and are not kept beyond them.
  static constexpr int8_t kUnknown = -1;
  const DomValue* _scalar = nullptr;
  std::vector<int8_t> _scalarVerdicts;
  // The entries of `_scalarVerdicts` in use, so that moving to another scalar clears those alone
  // and not one for each shared schema.
  std::vector<int> _judged;
  CanonicalHasher _hasher;
};

// Counts the root, items and member values, but not names: {"a":[1,2]} gives 4. It keeps its own
// list of open values, so deep documents use no call stack.
size_t CountValues(const DomValue& root) {
  size_t count = 0;
  std::vector<const DomValue*> open{&root};
  while (!open.empty()) {
    const DomValue& value = *open.back();
    open.pop_back();
    ++count;
    if (value.IsArray()) {
      for (const DomValue& item : value.GetArray()) open.push_back(&item);
    } else if (value.IsObject()) {
      for (const auto& member : value.GetObject()) open.push_back(&member.value);
    }
  }
  return count;
}

bool Walk::Matches(const Pattern& pattern, std::string_view text) {
  const Pattern::Found found = pattern.Search(text, _budget);
  // Running out of budget ends the validation with an error, as neither verdict would be known.
  if (found == Pattern::Found::kOverBudget) throw Error("the schema's patterns take too long to match this document");
  return found == Pattern::Found::kYes;
}

// The verdict alone, kept for schemas that a reference leads to: two ways to one such schema would otherwise double the
// work at each level of a document.
bool Walk::Judge(const SchemaNode* schema, const DomValue& value) {
  if (!schema) return true;
  // Reached from one place only, so there is no second visit for which to keep the verdict.
  if (schema->shared < 0) return Valid<false>(schema, value);
  // True for scalars and for empty objects and arrays.
  if (value.IsObject() ? value.ObjectEmpty() : !value.IsArray() || value.Empty()) {
    if (&value != _scalar) {
      for (const int each : _judged) _scalarVerdicts[each] = kUnknown;
      _judged.clear();
      _scalar = &value;
    }
    if (_scalarVerdicts[schema->shared] != kUnknown) return _scalarVerdicts[schema->shared];
    // This may judge further schemas, but only on this same value, as it has no content; `_scalar`
    // therefore still matches when the verdict is stored.
    const bool valid = Valid<false>(schema, value);
    _scalarVerdicts[schema->shared] = valid;
    _judged.push_back(schema->shared);
    return valid;
  }
  const uint64_t hash = VerdictCache::Hash(schema->shared, &value);
  if (const std::optional<bool> known = _verdicts.Find(hash, schema->shared, &value)) return *known;
  // The count of values is put off until 65536 misses. With 10 shared schemas and 100000 values
  // the bound then becomes 1000000; with a product below 65536 the bound stays and this miss ends
  // the validation.
  if (++_misses > _missBound) {
    if (!std::exchange(_missesBounded, true)) _missBound = std::max(_missBound, uint64_t{1} * _shared * Values());
    if (_misses > _missBound) {
      throw Error("the schema's references meet this document's values too many times to validate it");
    }
  }
  const bool valid = Valid<false>(schema, value);
  // The count is passed as a function, so it is made only if the cache grows large enough to need
  // its bound.
  _verdicts.Keep(hash, schema->shared, &value, valid, [this] { return kVerdictsPerValue * Values(); });
  return valid;
}

size_t Walk::Values() {
  // Zero means not yet counted, since a count includes at least the root.
  if (_values == 0) _values = CountValues(_document);
  return _values;
}

template <bool kPlaced>
bool Walk::Valid(const SchemaNode* schema, const DomValue& value) {
  if (!schema) return true;
  // The depth is not restored on a throw, which is fine as the exception ends the whole walk.
  // `CompiledSchema::Validate` turns this error into one about the schema.
  if (++_depth > kMaxDepth) throw OverflowError("nested too deeply");
  RequireStackRoom();
  bool valid = true;
  switch (value.GetType()) {
    case rapidjson::kNullType:
      valid = (schema->types & kNullBit) || Fail<kPlaced>("type");
      break;
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      valid = (schema->types & kBooleanBit) || Fail<kPlaced>("type");
      break;
    case rapidjson::kNumberType:
      valid = ValidNumber<kPlaced>(*schema, value);
      break;
    case rapidjson::kStringType:
      valid = ValidString<kPlaced>(*schema, value);
      break;
    case rapidjson::kObjectType:
      valid = ValidObject<kPlaced>(*schema, value);
      break;
    case rapidjson::kArrayType:
      valid = ValidArray<kPlaced>(*schema, value);
      break;
  }
  // The value's own kind and content come first, so a wrong type is reported as "type" even where
  // `enum` or `allOf` would fail too.
  valid = valid && ValidEnd<kPlaced>(*schema, value);
  --_depth;
  return valid;
}

// What applies to a value of any kind, once its content is through.
template <bool kPlaced>
bool Walk::ValidEnd(const SchemaNode& schema, const DomValue& value) {
  if (!schema.values.empty()) {
    // Equal hashes only pick candidates; `Equal` decides, so a collision cannot let a value
    // through.
    const uint64_t hash = _hasher.Hash(value);
    auto [at, end] = std::ranges::equal_range(schema.values, hash, {}, &std::pair<uint64_t, const DomValue*>::first);
    if (std::none_of(at, end, [&](const auto& known) { return _hasher.Equal(*known.second, value); })) {
      return Fail<kPlaced>("enum");
    }
  }
  for (const SchemaNode* each : schema.allOf) {
    // Subschemas give verdicts only, so a failure inside one is reported as "allOf" at this value,
    // without the inner keyword or place.
    if (!Judge(each, value)) return Fail<kPlaced>("allOf");
  }
  if (!schema.anyOf.empty() &&
      std::ranges::none_of(schema.anyOf, [&](const SchemaNode* each) { return Judge(each, value); })) {
    return Fail<kPlaced>("anyOf");
  }
  if (!schema.oneOf.empty()) {
    int passed = 0;
    for (const SchemaNode* each : schema.oneOf) {
      // A second match settles the failure, so the rest are not judged. Either no match or two
      // leave `passed` different from 1.
      if (Judge(each, value) && ++passed > 1) break;
    }
    if (passed != 1) return Fail<kPlaced>("oneOf");
  }
  if (schema.hasNot && Judge(schema.not_, value)) return Fail<kPlaced>("not");
  return true;
}

// An integer is held as an int64 or, above that, as a uint64, and meets bounds of either kind, or of a double, as
// exactly as the two kinds allow.
template <bool kPlaced>
bool Walk::ValidNumber(const SchemaNode& schema, const DomValue& value) {
  if (value.IsDouble()) {
    if (!(schema.types & kNumberBit)) return Fail<kPlaced>("type");
    return DoubleInRange<kPlaced>(schema, value.GetDouble(), true, true, true);
  }
  if (!(schema.types & (kIntegerBit | kNumberBit))) return Fail<kPlaced>("type");
  // The unsigned path takes the integers left over: those above the int64 range, and those that
  // fit uint32 but not int32, such as 3000000000. None of them is negative.
  if (value.IsInt() || (!value.IsUint() && value.IsInt64())) return IntegerInRange<kPlaced>(schema, value.GetInt64());
  return UnsignedInRange<kPlaced>(schema, value.GetUint64());
}

template <bool kPlaced>
bool Walk::IntegerInRange(const SchemaNode& schema, int64_t value) {
  if (const DomValue* minimum = schema.minimum) {
    if (minimum->IsInt64()) {
      if (schema.exclusiveMinimum ? value <= minimum->GetInt64() : value < minimum->GetInt64()) {
        return Fail<kPlaced>("minimum");
      }
    } else if (minimum->IsUint64()) {
      // A minimum that fits only uint64 lies above every int64.
      return Fail<kPlaced>("minimum");
    } else if (!DoubleInRange<kPlaced>(schema, static_cast<double>(value), true, false, false)) {
      return false;
    }
  }
  if (const DomValue* maximum = schema.maximum) {
    if (maximum->IsInt64()) {
      if (schema.exclusiveMaximum ? value >= maximum->GetInt64() : value > maximum->GetInt64()) {
        return Fail<kPlaced>("maximum");
      }
    } else if (!maximum->IsUint64() &&
               !DoubleInRange<kPlaced>(schema, static_cast<double>(value), false, true, false)) {
      return false;
    }
  }
  if (const DomValue* multiple = schema.multipleOf) {
    if (multiple->IsUint64()) {
      // Negated as unsigned, because the lowest int64 has no positive counterpart in its own type.
      // A value of -6 gives 6, and 6 % 4 = 2 fails a `multipleOf` of 4.
      const uint64_t magnitude = value >= 0 ? static_cast<uint64_t>(value) : 0 - static_cast<uint64_t>(value);
      if (magnitude % multiple->GetUint64() != 0) return Fail<kPlaced>("multipleOf");
    } else if (!DoubleInRange<kPlaced>(schema, static_cast<double>(value), false, false, true)) {
      return false;
    }
  }
  return true;
}

template <bool kPlaced>
bool Walk::UnsignedInRange(const SchemaNode& schema, uint64_t value) {
  if (const DomValue* minimum = schema.minimum) {
    if (minimum->IsUint64()) {
      if (schema.exclusiveMinimum ? value <= minimum->GetUint64() : value < minimum->GetUint64()) {
        return Fail<kPlaced>("minimum");
      }
    } else if (!minimum->IsInt64() && !DoubleInRange<kPlaced>(schema, static_cast<double>(value), true, false, false)) {
      return false;
    }
  }
  if (const DomValue* maximum = schema.maximum) {
    if (maximum->IsUint64()) {
      if (schema.exclusiveMaximum ? value >= maximum->GetUint64() : value > maximum->GetUint64()) {
        return Fail<kPlaced>("maximum");
      }
    } else if (maximum->IsInt64()) {
      // Likewise a negative maximum, which every unsigned value exceeds.
      return Fail<kPlaced>("maximum");
    } else if (!DoubleInRange<kPlaced>(schema, static_cast<double>(value), false, true, false)) {
      return false;
    }
  }
  if (const DomValue* multiple = schema.multipleOf) {
    if (multiple->IsUint64()) {
      if (value % multiple->GetUint64() != 0) return Fail<kPlaced>("multipleOf");
    } else if (!DoubleInRange<kPlaced>(schema, static_cast<double>(value), false, false, true)) {
      return false;
    }
  }
  return true;
}

// The flags choose which bounds to test, so the integer checks can hand over just the one bound
// that is a double without repeating those they have compared exactly.
template <bool kPlaced>
bool Walk::DoubleInRange(const SchemaNode& schema, double value, bool minimum, bool maximum, bool multiple) {
  if (minimum && schema.minimum) {
    const double bound = schema.minimum->GetDouble();
    if (schema.exclusiveMinimum ? value <= bound : value < bound) return Fail<kPlaced>("minimum");
  }
  if (maximum && schema.maximum) {
    const double bound = schema.maximum->GetDouble();
    if (schema.exclusiveMaximum ? value >= bound : value > bound) return Fail<kPlaced>("maximum");
  }
  if (multiple && schema.multipleOf) {
    const double a = std::abs(value), b = std::abs(schema.multipleOf->GetDouble());
    // Takes off the whole multiples and looks at what is left: for 7.5 and 2, floor(3.75) * 2 = 6
    // leaves 1.5, a failure; for 7.5 and 2.5 nothing is left.
    if (a - std::floor(a / b) * b > 0.0) return Fail<kPlaced>("multipleOf");
  }
  return true;
}

// Lengths count code points, and only in valid UTF-8.
template <bool kPlaced>
bool Walk::ValidString(const SchemaNode& schema, const DomValue& value) {
  if (!(schema.types & kStringBit)) return Fail<kPlaced>("type");
  // Counting goes through the whole text, so it is skipped where neither limit is set.
  if (schema.minLength != 0 || schema.maxLength != kUnbounded) {
    rapidjson::SizeType count = 0;
    if (rapidjson::internal::CountStringCodePoint<rapidjson::UTF8<>>(value.GetString(), value.GetStringLength(),
                                                                     &count)) {
      if (count < schema.minLength) return Fail<kPlaced>("minLength");
      if (count > schema.maxLength) return Fail<kPlaced>("maxLength");
    }
  }
  if (schema.pattern && !Matches(*schema.pattern, Text(value))) return Fail<kPlaced>("pattern");
  return true;
}

template <bool kPlaced>
bool Walk::ValidObject(const SchemaNode& schema, const DomValue& value) {
  if (!(schema.types & kObjectBit)) return Fail<kPlaced>("type");
  const bool tracked = schema.hasRequired || schema.hasDependencies;
  // Flags for up to 64 properties live on the stack, which spares an allocation for each object of
  // a usual schema.
  bool few[64];
  std::unique_ptr<bool[]> many;
  bool* present = nullptr;
  if (tracked) {
    if (schema.properties.size() <= std::size(few)) {
      // `fill_n` returns the end of what it filled, so taking the size off gives the start again.
      // Only the flags in use are cleared.
      present = std::fill_n(few, schema.properties.size(), false) - schema.properties.size();
    } else {
      many = std::make_unique<bool[]>(schema.properties.size());
      present = many.get();
    }
  }
  for (const auto& member : value.GetObject()) {
    if constexpr (kPlaced) _path.push_back({Text(member.name), 0, false});
    // Returns with the path unpopped: the failure has been recorded by then. The same holds in
    // `ValidArray`.
    if (!ValidMember<kPlaced>(schema, member, present)) return false;
    if constexpr (kPlaced) _path.pop_back();
  }
  const std::span<const SchemaNode::Property> properties = schema.properties;
  if (schema.hasRequired) {
    for (size_t i = 0; i < properties.size(); ++i) {
      // Reported at the object itself, since the path no longer holds a member.
      if (properties[i].required && !present[i]) return Fail<kPlaced>("required");
    }
  }
  if (value.MemberCount() < schema.minProperties) return Fail<kPlaced>("minProperties");
  if (value.MemberCount() > schema.maxProperties) return Fail<kPlaced>("maxProperties");
  if (schema.hasDependencies) {
    for (size_t i = 0; i < properties.size(); ++i) {
      // `present` is set here, as `hasDependencies` alone is enough to have the flags tracked.
      if (!present[i]) continue;
      if (properties[i].hasNeeds) {
        if (!std::ranges::all_of(properties[i].needs, [&](uint32_t need) { return present[need]; })) {
          return Fail<kPlaced>("dependencies");
        }
      } else if (properties[i].dependencySchema && !Judge(properties[i].dependencySchema, value)) {
        return Fail<kPlaced>("dependencies");
      }
    }
  }
  return true;
}

// A member whose name a pattern matches gets the patterns' schemas, with that of its name or the additional one, and
// fails as a whole.
template <bool kPlaced>
bool Walk::ValidMember(const SchemaNode& schema, const DomValue::Member& member, bool* present) {
  const std::string_view name = Text(member.name);
  const DomValue& value = member.value;
  bool matched = false, patternsValid = true;
  for (const SchemaNode::PatternProperty& each : schema.patternProperties) {
    // Matching goes on after a failed verdict; only further judging stops.
    if (Matches(*each.pattern, name)) {
      matched = true;
      patternsValid = patternsValid && Judge(each.schema, value);
    }
  }
  if (const std::optional<uint32_t> index = schema.Find(name)) {
    if (present) present[*index] = true;
    const SchemaNode* known = schema.properties[*index].schema;
    // With no pattern involved, the member is walked in the current mode, so a failure deep inside
    // it keeps its own keyword and place.
    if (!matched) return Valid<kPlaced>(known, value);
    return (patternsValid && Judge(known, value)) || Fail<kPlaced>("patternProperties");
  }
  if (schema.hasAdditionalSchema) {
    if (!matched) return Valid<kPlaced>(schema.additionalProperties, value);
    return patternsValid || Judge(schema.additionalProperties, value) || Fail<kPlaced>("patternProperties");
  }
  if (!matched) return schema.additionalAllowed || Fail<kPlaced>("additionalProperties");
  return patternsValid || Fail<kPlaced>("patternProperties");
}

template <bool kPlaced>
bool Walk::ValidArray(const SchemaNode& schema, const DomValue& value) {
  if (!(schema.types & kArrayBit)) return Fail<kPlaced>("type");
  // A multimap, because different items may share a hash and each must stay available for
  // comparison.
  std::unordered_multimap<uint64_t, const DomValue*> seen;
  if (schema.uniqueItems) seen.reserve(value.Size());
  uint32_t index = 0;
  for (const DomValue& item : value.GetArray()) {
    if constexpr (kPlaced) _path.push_back({{}, index, true});
    const SchemaNode* itemSchema = nullptr;
    if (schema.hasItems) {
      itemSchema = schema.items;
    } else if (!schema.tuple.empty()) {
      if (index < schema.tuple.size()) {
        itemSchema = schema.tuple[index];
      } else if (schema.hasAdditionalItemsSchema) {
        itemSchema = schema.additionalItems;
      } else if (!schema.additionalItemsAllowed) {
        // Reported as "items" at the first item past the tuple: with two schemas in the tuple and
        // `additionalItems` false, a third item fails at "#/2".
        return Fail<kPlaced>("items");
      }
    }
    if (!Valid<kPlaced>(itemSchema, item)) return false;
    if (schema.uniqueItems) {
      const uint64_t hash = _hasher.Hash(item);
      const auto [at, end] = seen.equal_range(hash);
      if (std::any_of(at, end, [&](const auto& earlier) { return _hasher.Equal(*earlier.second, item); })) {
        // The path ends at the later of the two equal items: [1,2,1] fails at "#/2".
        return Fail<kPlaced>("uniqueItems");
      }
      seen.emplace(hash, &item);
    }
    if constexpr (kPlaced) _path.pop_back();
    ++index;
  }
  if (value.Size() < schema.minItems) return Fail<kPlaced>("minItems");
  if (value.Size() > schema.maxItems) return Fail<kPlaced>("maxItems");
  return true;
}

}  // namespace

// `_root` is made through `_nodes`, so `_nodes` must stay declared before it. The nodes keep
// pointers into `root`, whose owner must hold it as long as this schema is used.
CompiledSchema::CompiledSchema(const DomValue& root)
    : _nodes(std::make_unique<Nodes>(root)), _root(_nodes->CompileAll()) {}

// Defined here, where `Nodes` is complete, as destroying the pointer to it requires.
CompiledSchema::~CompiledSchema() = default;

std::optional<CompiledSchema::Failure> CompiledSchema::Validate(const DomValue& document, uint64_t budget) const {
  // Each call has its own walk with its own caches, so nothing carries over from one document to
  // the next.
  Walk walk(document, budget, _nodes->shared);
  try {
    if (walk.Valid<true>(_root, document)) return std::nullopt;
  } catch (const OverflowError&) {
    throw Error("the schema nests too deeply to validate this document");
  }
  // Set whenever the placed walk returns false, because each of its failures passes through
  // `Fail<true>`.
  return std::move(walk.failure);
}

// Escapes twice over: '~' and '/' as JSON Pointer asks, then other bytes outside the listed plain
// ones as URI percent escapes. A name "a/b c" becomes "a~1b%20c".
void AppendFragmentToken(std::string& fragment, std::string_view token) {
  // Read as unsigned, so that bytes above 127 give digit indices from 0 to 15 in the shift below
  // and not negative ones.
  for (const unsigned char c : token) {
    if (c == '~' || c == '/') {
      fragment += c == '~' ? "~0" : "~1";
    } else if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.' || c == '_') {
      fragment += static_cast<char>(c);
    } else {
      fragment += {'%', kHexDigits[c >> 4], kHexDigits[c & 15]};
    }
  }
}

}  // namespace quorlen::json
