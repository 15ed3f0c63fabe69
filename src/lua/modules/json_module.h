#pragma once

struct lua_State;

namespace quorlen {

// Opens "rapidjson": `encode(value, {pretty = true})`, `decode(text)` and `null`.
int OpenJsonModule(lua_State* L);

}  // namespace quorlen
