/*
 * Fetches the script's per-frame function before its awake, and drops it when the VM ends or the
 * component is destroyed.
 */
#include "lua/components/lua_frame_forwarders.h"

#include "lua/host/lua_service.h"
#include "platform/engine/clock.h"

namespace quorlen {

void LuaFrameForwarder::OnAwakeBefore(const ScriptTable& table) {
  _function = table.Get<Callback<void(float)>>(_functionName);
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { Uninit(); });
}

void LuaFrameForwarder::Forward() const {
  // The frame time is read anew at each call.
  if (_function) _function(Time::Delta());
}

void LuaFrameForwarder::Uninit() {
  _vmEnd.Reset();
  _function = nullptr;
}

}  // namespace quorlen
