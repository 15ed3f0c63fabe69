// The `SchemaDocument` and `SchemaValidator` of "rapidjson": documents checked against JSON Schema (draft 4).

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lua/modules/json/json_dom.h"
#include "lua/modules/json/json_pattern.h"
#include "lua/modules/json/json_validator.h"
#include "platform/base/errors.h"
#include "platform/base/json_library.h"
#include "platform/script/stack.h"

namespace quorlen::json {
namespace {

// A compiled schema, with the JSON it was compiled from. Its validators share it, so closing it early leaves them
// working.
struct SchemaBox {
  explicit SchemaBox(std::unique_ptr<Dom> from) : source(std::move(from)), schema(*source) {}
  std::unique_ptr<Dom> source;
  CompiledSchema schema;
};

struct ValidatorBox {
  std::shared_ptr<SchemaBox> schema;
};

// Readies a schema's JSON for compiling, and refuses what could not be validated. Every schema in it is read, its
// patterns compiled. Where a subschema must be an object and is not, it becomes the empty schema.
class SchemaSource {
 public:
  SchemaSource(lua_State* L, Dom& root) : L(L), _root(root) {}

  void Ready() {
    Walk(_root);
    ReadySubschemas();
  }

 private:
  // A schema, in a schema's place: what it holds in schemas' places is walked too, and `definitions`. What any other
  // member holds (`enum`, `const`, `default`, `examples`, `title`, a keyword of no meaning here) is data, not a schema,
  // whatever members it has.
  void Walk(const DomValue& value) {
    if (value.IsArray()) {
      for (const DomValue& item : value.GetArray()) Walk(item);
      return;
    }
    if (!value.IsObject()) return;
    Check(value);
    for (const auto& member : value.GetObject()) {
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      // These map names to schemas.
      if ((name == "properties" || name == "patternProperties" || name == "definitions" || name == "dependencies") &&
          member.value.IsObject()) {
        for (const auto& each : member.value.GetObject()) Walk(each.value);
      } else if (name == "items" || name == "additionalItems" || name == "additionalProperties" || name == "not" ||
                 name == "allOf" || name == "anyOf" || name == "oneOf") {
        Walk(member.value);
      }
    }
  }

  // One schema: its patterns compile, and its chain of references ends.
  void Check(const DomValue& value) {
    if (!_readied.insert(&value).second) return;
    Follow(value);
    // The names that a property depends on are texts.
    if (const auto dependencies = value.FindMember("dependencies");
        dependencies != value.MemberEnd() && dependencies->value.IsObject()) {
      for (const auto& dependency : dependencies->value.GetObject()) {
        const auto& names = dependency.value;
        if (names.IsArray() &&
            std::ranges::any_of(names.GetArray(), [](const DomValue& name) { return !name.IsString(); }))
          luaL_error(L, "invalid dependencies in schema: a name that is not a text");
      }
    }
    if (const auto pattern = value.FindMember("pattern"); pattern != value.MemberEnd() && pattern->value.IsString())
      CheckPattern(pattern->value);
    if (const auto patterns = value.FindMember("patternProperties"); patterns != value.MemberEnd()) {
      if (!patterns->value.IsObject()) luaL_error(L, "invalid patternProperties in schema: not an object");
      for (const auto& property : patterns->value.GetObject()) CheckPattern(property.name);
    }
  }

  // The patterns of one schema hold this many states at most, all together.
  static constexpr size_t kMaxStates = size_t{1} << 18;

  // Raises once what it made is gone.
  void CheckPattern(const DomValue& pattern) {
    {
      const std::string_view source(pattern.GetString(), pattern.GetStringLength());
      std::string why;
      const std::unique_ptr<const Pattern> compiled = Pattern::Compile(source, why);
      if (!compiled) {
        lua_pushfstring(L, "invalid pattern in schema: %s (%s)", pattern.GetString(), why.c_str());
      } else if ((_states += compiled->States()) > kMaxStates) {
        lua_pushfstring(L, "invalid pattern in schema: %s (the schema's patterns need more than %d states together)",
                        pattern.GetString(), static_cast<int>(kMaxStates));
      } else {
        return;
      }
    }
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    lua_error(L);
  }

  // A reference leads to an object, through a chain that ends. Each chain is followed once, remembering its length.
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
      at = Resolve<const DomValue>(*pointer, _root);
      if (at && !at->IsObject()) Refuse(object, "it leads to a value that is not a schema");
    }
    for (size_t i = path.size(); i-- > 0;) _chains[path[i]] = rest += 1;
    if (rest > kMaxDocumentDepth) Refuse(object, "the references are chained too deeply");
  }

  // The schemas that validation reaches from the root, through subschemas and references. Validation applies some
  // subschemas (and the targets of references) to the same value: it would do that without end in a cycle.
  void ReadySubschemas() {
    std::vector<DomValue*> pending{&_root};
    std::unordered_set<const DomValue*> seen;
    std::unordered_map<const DomValue*, std::vector<const DomValue*>> sameValue;
    while (!pending.empty()) {
      DomValue* schema = pending.back();
      pending.pop_back();
      if (!schema->IsObject() || !seen.insert(schema).second) continue;
      // A reference may lead into what the walk took for data.
      Check(*schema);
      if (std::optional<Pointer> pointer = LocalReference(*schema)) {
        // To the end of the chain; a reference that does not resolve leaves nothing to validate with.
        DomValue* target = schema;
        while (target && target->IsObject() && (pointer = LocalReference(*target))) {
          if (!(target = Resolve<DomValue>(*pointer, _root)) || !target->IsObject())
            Refuse(*schema, "it leads nowhere");
        }
        pending.push_back(target);
        sameValue[schema].push_back(target);
        continue;
      }
      Subschemas(*schema, [&](DomValue& subschema, bool same) {
        if (!subschema.IsObject()) subschema.SetObject();
        pending.push_back(&subschema);
        if (same) sameValue[schema].push_back(&subschema);
      });
    }
    RefuseEndless(sameValue);
  }

  void RefuseEndless(const std::unordered_map<const DomValue*, std::vector<const DomValue*>>& next) {
    enum State { kNew, kOnPath, kDone };
    std::unordered_map<const DomValue*, State> states;
    for (const auto& [start, ignored] : next) {
      if (states[start] != kNew) continue;
      std::vector<std::pair<const DomValue*, size_t>> path{{start, 0}};
      states[start] = kOnPath;
      while (!path.empty()) {
        const auto [schema, done] = path.back();
        const auto found = next.find(schema);
        if (found == next.end() || done == found->second.size()) {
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

  // The places of subschemas, and whether each applies to the same value. Of members with the same name the first
  // counts.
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

  [[noreturn]] void Refuse(const DomValue& object, const char* why) {
    const DomValue& reference = object["$ref"];
    luaL_error(L, "invalid $ref in schema: %s (%s)", reference.GetString(), why);
    std::abort();
  }

  lua_State* L;
  Dom& _root;
  std::unordered_map<const DomValue*, int> _chains;
  std::unordered_set<const DomValue*> _readied;
  size_t _states = 0;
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
  SchemaSource(L, *source).Ready();
  PushBoxed(L, kSchemaMeta, std::make_shared<SchemaBox>(std::move(source)));
  return 1;
}

int NewValidator(lua_State* L) {
  Boxed<SchemaBox>(L, 1, kSchemaMeta);
  auto schema = *static_cast<std::shared_ptr<SchemaBox>*>(lua_touserdata(L, 1));
  PushBoxed(L, kValidatorMeta, std::make_shared<ValidatorBox>(std::move(schema)));
  return 1;
}

int Validate(lua_State* L) {
  const ValidatorBox& box = *Boxed<ValidatorBox>(L, 1, kValidatorMeta);
  const Dom& dom = DocumentAt(L, 2);
  const std::optional<CompiledSchema::Failure> failure = box.schema->schema.Validate(dom);
  lua_pushboolean(L, !failure);
  if (!failure) return 1;
  lua_pushfstring(L, "invalid \"%s\" in document at pointer \"", failure->keyword.c_str());
  script::PushString(L, failure->pointer);
  lua_pushliteral(L, "\"");
  lua_concat(L, 3);
  return 2;
}

}  // namespace

const Dom& SchemaSourceAt(lua_State* L, int index) { return *Boxed<SchemaBox>(L, index, kSchemaMeta)->source; }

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
