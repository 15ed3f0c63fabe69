#pragma once

struct lua_State;

namespace quorlen {

// The module "sproto.core": messages by a binary schema, to bytes and back, and their zero-packing.
// docs/protocol.md has its functions and its bytes.
int OpenSprotoModule(lua_State* L);

}  // namespace quorlen
