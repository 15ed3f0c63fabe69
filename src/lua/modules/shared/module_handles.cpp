/*
 * Recognizes a handle by the metatable it carries; `luaL_testudata` gives null on a mismatch
 * instead of raising.
 */
#include "lua/modules/shared/module_handles.h"

#include <lauxlib.h>
#include <lua.h>

#include <initializer_list>

namespace quorlen {

bool IsModuleHandle(lua_State* L, int index) {
  for (const char* meta : {json::kDocumentMeta, json::kSchemaMeta, json::kValidatorMeta, "lpeg-pattern"}) {
    if (luaL_testudata(L, index, meta)) return true;
  }
  return false;
}

}  // namespace quorlen
