#pragma once

struct lua_State;

namespace quorlen {

// Whether the userdata at `index` is a handle that one of the native modules gave out: a schema or a type of
// "sproto.core", a document of "rapidjson", or a pattern of "lpeg". None holds bytes of a script's, so the modules that
// take data refuse them.
bool IsModuleHandle(lua_State* L, int index);

}  // namespace quorlen
