// Lua's standard libraries, without the ways in which a script could corrupt the process.

#include <lualib.h>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

// Much of `debug` reaches into what the binding relies on.
constexpr std::string_view kRestrictions = R"(
local loadfile, error = loadfile, error
function dofile(name)
  local chunk, problem = loadfile(name)
  return (chunk or error(problem, 0))()
end

package.loadlib, package.searchers[4], package.searchers[3] = nil
os.exit, os.setlocale = nil

debug = {traceback = debug.traceback, sethook = debug.sethook, gethook = debug.gethook, getinfo = debug.getinfo,
         getupvalue = debug.getupvalue, setupvalue = debug.setupvalue, upvalueid = debug.upvalueid,
         upvaluejoin = debug.upvaluejoin}
package.loaded.debug = debug
)";

// Runs the function that `Wrap` replaced, in the wrapper's own frame, so that neither `debug.getupvalue` nor a hook can
// hand it to a script.
int RunOriginal(lua_State* L) { return lua_tocfunction(L, lua_upvalueindex(1))(L); }

void Wrap(lua_State* L, const char* library, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, library);
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

// Lua does not verify compiled chunks.
template <int modeIndex>
int LoadTextOnly(lua_State* L) {
  if (lua_gettop(L) < modeIndex) lua_settop(L, modeIndex);
  lua_pushliteral(L, "t");
  lua_replace(L, modeIndex);
  return RunOriginal(L);
}

int OfLuaFunctionsOnly(lua_State* L) { return lua_iscfunction(L, 1) ? 0 : RunOriginal(L); }

// Lua does not count the C stack that coroutines use when each closes the next.
int WithStackRoom(lua_State* L) {
  RequireStackRoom();
  return RunOriginal(L);
}

int Print(lua_State* L) {
  std::string line;
  for (int index = 1, count = lua_gettop(L); index <= count; ++index) {
    if (index > 1) line += '\t';
    luaL_tolstring(L, index, nullptr);
    line += ReadString(L, count + 1);
    lua_pop(L, 1);
  }
  Log::Write(LogType::Log, std::move(line));
  return 0;
}

// Lua's warnings come in pieces. An error in a finalizer is one of them.
void Warn(void*, const char* piece, int continues) {
  static thread_local std::string text;
  text += piece;
  if (continues) return;
  std::string warning = std::exchange(text, {});
  if (!warning.starts_with('@')) Log::Write(LogType::Warning, std::move(warning));
}

// Lua runs the handler of an error that a hook raised with hooks off, so one that never ended could not be stopped.
// Once the VM is interrupted, the error goes past it.
int SkippedOnceInterrupted(lua_State* L) {
  if (VmState::Of(L).StopsHere()) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

int WithInterruptibleHandler(lua_State* L) {
  if (lua_type(L, 2) == LUA_TFUNCTION) {
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, SkippedOnceInterrupted, 1);
    lua_replace(L, 2);
  }
  return RunOriginal(L);
}

}  // namespace

void GuardMessageHandlers(lua_State* L) { Wrap(L, "_G", "xpcall", WithInterruptibleHandler); }

void OpenStandardLibraries(lua_State* L) {
  lua_setwarnf(L, Warn, nullptr);
  luaL_openlibs(L);
  lua_register(L, "print", Guarded<Print>);
  Wrap(L, "_G", "load", LoadTextOnly<3>);
  Wrap(L, "_G", "loadfile", LoadTextOnly<2>);
  Wrap(L, "debug", "getupvalue", OfLuaFunctionsOnly);
  Wrap(L, "debug", "setupvalue", OfLuaFunctionsOnly);
  Wrap(L, "coroutine", "close", Guarded<WithStackRoom>);
  LoadSource(L, kRestrictions, "standard libraries");
  lua_call(L, 0, 0);
}

}  // namespace quorlen::script
