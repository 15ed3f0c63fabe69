#pragma once

struct lua_State;

namespace quorlen {

// The module "client.crypt": DES with two paddings, hex and base64, SHA-1, the 64-bit family of `Crypt`, and
// `xor_str`. docs/protocol.md describes it.
int OpenCryptModule(lua_State* L);

}  // namespace quorlen
