/*
 * Ties pool cleanup to the VM's end, and keeps `LuaService` out of the pool header.
 */
#include "core/pool/object_pool.h"

#include "lua/host/lua_service.h"

namespace quorlen {

Subscription WhenVmEnds(const Action& onEnd) { return LuaService::OnUninitBefore.Subscribe(onEnd); }

}  // namespace quorlen
