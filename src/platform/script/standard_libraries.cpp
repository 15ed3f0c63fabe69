// Lua's standard libraries, without the ways in which a script could corrupt the process.

#include <lualib.h>

#include "platform/base/log.h"
#include "platform/script/runtime.h"

namespace quorlen::script {
namespace {

// Lua does not verify compiled chunks, and much of `debug` reaches into what the binding relies on.
constexpr std::string_view kRestrictions = R"(
local load, loadfile, error, type = load, loadfile, error, type
function _G.load(chunk, name, _, ...) return load(chunk, name, "t", ...) end
function _G.loadfile(name, _, ...) return loadfile(name, "t", ...) end
function dofile(name)
  local chunk, problem = loadfile(name, "t")
  return (chunk or error(problem, 0))()
end

package.loadlib, package.searchers[4], package.searchers[3] = nil
os.exit, os.setlocale = nil

local getinfo, getupvalue, setupvalue = debug.getinfo, debug.getupvalue, debug.setupvalue
local function written_in_lua(f) return type(f) == "function" and getinfo(f, "S").what ~= "C" end
debug = {traceback = debug.traceback, sethook = debug.sethook, gethook = debug.gethook, getinfo = getinfo,
         upvalueid = debug.upvalueid, upvaluejoin = debug.upvaluejoin}
function debug.getupvalue(f, n) if written_in_lua(f) then return getupvalue(f, n) end end
function debug.setupvalue(f, n, value) if written_in_lua(f) then return setupvalue(f, n, value) end end
package.loaded.debug = debug
)";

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

}  // namespace

void OpenStandardLibraries(lua_State* L) {
  luaL_openlibs(L);
  lua_register(L, "print", Guarded<Print>);
  LoadSource(L, kRestrictions, "standard libraries");
  lua_call(L, 0, 0);
}

}  // namespace quorlen::script
