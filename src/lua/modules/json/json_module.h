#pragma once

struct lua_State;

namespace quorlen {

// Opens "rapidjson": `encode` and `decode` of Lua values, `load` and `dump` of files, `null`, `object` and `array`, and
// the `Document`, `SchemaDocument` and `SchemaValidator` objects. docs/scripting.md describes them.
int OpenJsonModule(lua_State* L);

}  // namespace quorlen
