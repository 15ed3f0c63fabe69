#pragma once

struct lua_State;

namespace quorlen {

// The module "sproto.core": tables to bytes and back, by a schema. docs/protocol.md has its API and its wire format.
int OpenRecordModule(lua_State* L);

}  // namespace quorlen
