#pragma once

struct lua_State;

namespace quorlen {

namespace json {

// The metatables of the handles that "rapidjson" gives out.
inline constexpr const char* kDocumentMeta = "rapidjson.Document";
inline constexpr const char* kSchemaMeta = "rapidjson.SchemaDocument";
inline constexpr const char* kValidatorMeta = "rapidjson.SchemaValidator";

}  // namespace json

// Whether the full userdata at `index` is a handle that one of the native modules gave out: a document of
// "rapidjson", or a pattern of "lpeg". None holds bytes of a script's, so the modules that take data refuse them. The
// handles of "sproto.core" are light userdata, which no module takes as data.
bool IsModuleHandle(lua_State* L, int index);

}  // namespace quorlen
