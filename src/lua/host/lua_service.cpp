/*
 * Keeps the one main VM, its loader chain and its cached global table in static state. `Init`
 * builds all three; `Uninit` and the engine's shutdown phase end the VM after telling
 * `OnUninitBefore` subscribers, who still find it running then. Chunks reach it through `Vm`,
 * which raises when there is none.
 */
#include "lua/host/lua_service.h"

#include "lua/modules/lua_libs.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

bool ending = false;

// Marks the time in which the VM is being ended, when subscribers and finalizers must not start that again.
struct Ending {
  Ending() {
    if (std::exchange(ending, true)) throw InvalidOperationError("the script VM is already being ended");
  }
  ~Ending() { ending = false; }
};

}  // namespace

void LuaService::Startup() {
  Uninit();
  Init();
}

void LuaService::Init() {
  if (ending || Application::IsQuitting()) throw InvalidOperationError("a script VM cannot start now");
  // A function-local static, so the first `Init` subscribes and later ones do not subscribe again.
  static const Subscription closeAtShutdown = Engine::On(Phase::Shutdown).Subscribe(&CloseAtShutdown);
  _loaders = LuaLoaderChain(std::make_shared<LuaScriptLoader>());
  _vm = std::make_unique<ScriptVm>(ScriptVm::Threading::MainOnly, "the main VM");
  _global = _vm->Globals();
  _vm->SetLoader([](const std::string& module) { return _loaders.Find(module); });
  LuaLibs::AddLibs(*_vm);
}

void LuaService::Uninit() {
  if (!_vm) return;
  const Ending scope;
  OnUninitBefore.Raise();
  // If this raises, `_vm` is still set and `Ending` clears its flag on the way out, so `Uninit`
  // can be tried again.
  _vm->RequireNoCallbacks();
  _vm.reset();
}

void LuaService::CloseAtShutdown() {
  // Unlike `Uninit`, this makes no demand that callbacks be gone.
  if (!_vm) return;
  const Ending scope;
  OnUninitBefore.RaiseLogged();
  _vm.reset();
}

void LuaService::LuaGC() {
  if (_vm) _vm->Tick();
}

void LuaService::FullGc() {
  LuaGC();
  if (_vm) _vm->CollectGarbage();
}

ScriptVm& LuaService::Vm() {
  if (!_vm) throw InvalidOperationError("no script VM is running");
  return *_vm;
}

ScriptTable LuaService::NewTableAtGlobal() {
  const ScriptTable table = NewTable(), metatable = NewTable();
  // Reads of missing keys go to the globals, while assignments stay in the new table.
  metatable.Set("__index", _global);
  table.SetMetatable(metatable);
  return table;
}

LuaService::Results LuaService::DoFile(const std::string& filename, const ScriptTable& luaTable) {
  return DoString(*_loaders.Require(filename), filename, luaTable);
}

LuaService::Results LuaService::DoString(std::string_view script, const std::string& chunkName,
                                         const ScriptTable& luaTable) {
  return Vm().Run(script, chunkName, luaTable);
}

LuaService::Results LuaService::LuaBehaviourTable(const std::string& path, ScriptTable& table,
                                                  const Callback<void(const ScriptTable&)>& init) {
  const ScriptTable made = NewTableAtGlobal();
  if (init) init(made);
  made.Set("getSelf", Vm().NewGetter(made));
  Results results = DoFile(path, made);
  // Assigned last, so a chunk that raises leaves the caller's `table` as it was.
  table = made;
  return results;
}

}  // namespace quorlen
