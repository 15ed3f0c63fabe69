/*
 * Registers the native modules with a VM, each as a `require` name paired with its opener
 * function.
 */
#include "lua/modules/lua_libs.h"

#include "lua/modules/crypt/crypt_module.h"
#include "lua/modules/json/json_module.h"
#include "lua/modules/sproto/sproto_module.h"

// C linkage, because lpeg is a C library.
extern "C" int luaopen_lpeg(lua_State* L);

namespace quorlen {

void LuaLibs::AddLibs(ScriptVm& vm) {
  vm.AddModule("rapidjson", OpenJsonModule);
  vm.AddModule("lpeg", luaopen_lpeg);
  vm.AddModule("sproto.core", OpenSprotoModule);
  vm.AddModule("client.crypt", OpenCryptModule);
}

}  // namespace quorlen
