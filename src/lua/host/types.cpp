/*
 * Registers the Lua host's types for reflection under names such as "Lua.LuaService". Most entries
 * point straight at C++ members; the small wrappers reshape the rest, turning out-parameters into
 * returned tuples and an empty result list into no value.
 */
#include "lua/host/lua_service.h"
#include "lua/host/lua_service_starup.h"
#include "lua/modules/lua_libs.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

using Results = LuaService::Results;

// A chunk that returns nothing gives nil.
std::optional<Results> OrNil(Results results) {
  // A chunk that returns two values keeps its list of two; an empty list becomes `nullopt`.
  return results.empty() ? std::nullopt : std::optional(std::move(results));
}

auto DoFile(const std::string& filename, const ScriptTable& luaTable) {
  return OrNil(LuaService::DoFile(filename, luaTable));
}

auto DoString(std::string_view script, const std::string& chunkName, const ScriptTable& luaTable) {
  return OrNil(LuaService::DoString(script, chunkName, luaTable));
}

auto LuaBehaviourTable(const std::string& path, const Callback<void(const ScriptTable&)>& init) {
  // The out-parameter of the C++ form comes back as the second half of the pair. If the chunk
  // raises, the error passes through and no pair is made.
  ScriptTable table;
  Results results = LuaService::LuaBehaviourTable(path, table, init);
  return std::pair(OrNil(std::move(results)), table);
}

auto Load(ILuaScriptLoader& loader, const std::string& fileName) {
  const ScriptBytes data = loader.Load(fileName);
  // Found or not, the name and the data; for a missing module that is false, the name and null.
  return std::tuple(data != nullptr, fileName, data);
}

const TypeModule kTypes([](Types& types) {
  // Reading "HandleCount" raises while no VM runs, whereas "Global" just hands out the cached
  // table.
  types.Add<LuaService>("Lua.LuaService")
      .Method<&LuaService::Startup>("Startup")
      .Method<&LuaService::Stopped>("Stopped")
      .Method<&LuaService::LuaGC>("LuaGC")
      .Method<&LuaService::FullGc>("FullGc")
      .Property<&LuaService::Global>("Global")
      .Property<&LuaService::OnUninitBefore>("OnUninitBefore")
      .Property<[] { return LuaService::Vm().HandleCount(); }>("HandleCount")
      .Method<&LuaService::NewTable>("NewTable")
      .Method<&LuaService::NewTableAtGlobal>("NewTableAtGlobal")
      .Method<&LuaService::ExistsScript>("ExistsScript")
      .Method<&DoFile>("DoFile")
      .Method<&DoString>("DoString", Defaults(LuaService::kDefaultChunkName, nullptr))
      .Method<&LuaBehaviourTable>("LuaBehaviourTable");

  types.Add<LuaServiceStarup, Behaviour>("Lua.LuaServiceStarup");
  types.Add<LuaConst>("Lua.LuaConst").Property<&LuaConst::LuaLoadPaths>("LuaLoadPaths");
  // A null `vm` stands for the main VM, which must then be running.
  types.Add<LuaLibs>("Lua.LuaLibs")
      .Method<[](ScriptVm* vm) { LuaLibs::AddLibs(vm ? *vm : LuaService::Vm()); }>("AddLibs");

  types.Add<ILuaScriptLoader>("Lua.ILuaScriptLoader").Method<&Load>("Load");
  types.Add<LuaScriptLoader, ILuaScriptLoader>("Lua.LuaScriptLoader")
      .Constructor<>()
      .Constructor<std::vector<std::string>>()
      .Method<&LuaScriptLoader::AddPath>("AddPath");
});

}  // namespace
}  // namespace quorlen
