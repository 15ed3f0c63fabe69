#pragma once

struct lua_State;

namespace quorlen {

// The module "client.crypt": the functions of `Crypt`, each under its name in lower case.
int OpenCryptModule(lua_State* L);

}  // namespace quorlen
