/*
 * Recognizes a light userdata by its address and a full one by its metatable.
 */
#include "lua/modules/module_handles.h"

#include <lauxlib.h>
#include <lua.h>

#include "lua/modules/json_values.h"
#include "lua/modules/sproto_schema.h"

namespace quorlen {

bool IsModuleHandle(lua_State* L, int index) {
  if (lua_islightuserdata(L, index)) return sproto::IsHandle(lua_touserdata(L, index));
  for (const char* meta : {json::kDocumentMeta, json::kSchemaMeta, json::kValidatorMeta, "lpeg-pattern"}) {
    // Gives null for another type instead of raising an error.
    if (luaL_testudata(L, index, meta)) return true;
  }
  return false;
}

}  // namespace quorlen
