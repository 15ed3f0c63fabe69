#pragma once

// Our validator of JSON Schema (draft 4): a schema compiled once from its JSON, and documents checked against it in one
// walk, with the first failure named by its keyword and the document's place.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lua/modules/json/json_dom.h"

namespace quorlen::json {

struct SchemaNode;

class CompiledSchema {
 public:
  // Compiles `root`, which must outlive the schema and be ready: every `$ref` that starts with "#" leads, through a
  // chain that ends, to an object, and no schema applies itself to its own value. Raises a `FormatError` with
  // "invalid pattern in schema: PATTERN" where a pattern does not compile.
  explicit CompiledSchema(const DomValue& root);
  ~CompiledSchema();
  CompiledSchema(const CompiledSchema&) = delete;
  CompiledSchema& operator=(const CompiledSchema&) = delete;

  struct Failure {
    std::string keyword;
    // The place in the document, as a URI fragment ("#/a/0").
    std::string pointer;
  };

  // The first failure of `document` as it is walked in order, or none. `budget` is the steps that the patterns may
  // take together; past it, and where the schema nests deeper than a validation may recurse, raises an `Error`.
  std::optional<Failure> Validate(const DomValue& document, uint64_t budget = kPatternSteps) const;

  // The steps of pattern matching that one validation may take: far beyond what a normal document asks.
  static constexpr uint64_t kPatternSteps = uint64_t{1} << 25;

 private:
  struct Nodes;
  std::unique_ptr<Nodes> _nodes;
  const SchemaNode* _root;
};

// The pointer of a reference that validation follows: a `$ref` text that starts with "#" and is a valid pointer. Others
// are no references, and the schema that holds them is read as any other.
std::optional<Pointer> LocalReference(const DomValue& object);

// Where a reference's pointer leads: a member on an object for a token that is no index, an element on an array for
// one that is, each name matched by its whole length. Null where it leads nowhere.
template <class Value>
Value* Resolve(const Pointer& pointer, Value& root) {
  Value* at = &root;
  for (const Pointer::Token& token : std::span(pointer.GetTokens(), pointer.GetTokenCount())) {
    const bool index = token.index != rapidjson::kPointerInvalidIndex;
    if (at->IsObject() && !index) {
      const auto member = FindName(*at, {token.name, token.length});
      if (member == at->MemberEnd()) return nullptr;
      at = &member->value;
    } else if (at->IsArray() && index && token.index < at->Size()) {
      at = &(*at)[token.index];
    } else {
      return nullptr;
    }
  }
  return at;
}

// Appends one token of a pointer to its URI fragment ("#", then each token after "/"): "~0" and "~1" for "~" and "/",
// and every byte but A-Z, a-z, 0-9, "-", "." and "_" percent-encoded.
void AppendFragmentToken(std::string& fragment, std::string_view token);

}  // namespace quorlen::json
