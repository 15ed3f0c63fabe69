#pragma once

// A document as compact JSON text, byte for byte as the JSON library's writer makes it, but faster: strings are copied
// in runs between the bytes that need escapes, and the text goes into room that the thread keeps from one call to the
// next.

#include <string_view>

#include "lua/modules/json/json_dom.h"

namespace quorlen::json {

// The text, valid until the thread's next call; none where the value holds a number that JSON cannot write (NaN, an
// infinity).
bool WriteCompact(const DomValue& value, std::string_view& text);

}  // namespace quorlen::json
