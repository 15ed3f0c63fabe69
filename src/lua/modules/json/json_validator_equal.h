#pragma once

// When two JSON values count as the same, for `enum` and `uniqueItems`: by kind and content, objects whatever the order
// of their members, and numbers by their value as held (an integer and the float of the same whole value are one, and
// -0.0 is not 0).

#include <cstdint>

#include "lua/modules/json/json_dom.h"

namespace quorlen::json {

// Equal values have equal hashes.
uint64_t CanonicalHash(const DomValue& value);
bool CanonicallyEqual(const DomValue& a, const DomValue& b);

}  // namespace quorlen::json
