#include "lua/host/lua_service_starup.h"

#include "lua/host/lua_service.h"
#include "platform/engine/application.h"

namespace quorlen {
namespace {

Routine Tick() {
  while (true) {
    co_await WaitForSeconds{1};
    LuaService::LuaGC();
  }
}

}  // namespace

void LuaServiceStarup::Created() {
  Owner().KeepAcrossScenes();
  LuaService::Startup();
  StartRoutine(Tick());
}

void LuaServiceStarup::Destroyed() {
  // At the application's end the VM outlives every object, and then closes whatever is held.
  if (!Application::IsQuitting()) LuaService::Stopped();
}

}  // namespace quorlen
