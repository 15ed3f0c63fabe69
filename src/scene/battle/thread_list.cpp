/*
 * Sets up a battle VM, then runs script text and battle requests in it. The loader and the
 * libraries go in before the start module, which can use both from its first line. `DoFile` finds
 * its module in the same chain that serves the VM's own requests, then hands the text to
 * `DoString`. Without a VM, `GoLua` returns quietly while `Vm` raises.
 */
#include "scene/battle/thread_list.h"

#include "lua/modules/lua_libs.h"
#include "platform/script/script.h"
#include "scene/battle/thread_for_fight.h"

namespace quorlen {

ThreadList::ThreadList(ScriptVm::Threading threading, std::string name)
    : _loaders(std::make_shared<LuaScriptLoader>(ThreadForFight::LuaPath)) {
  if (!LogErrors([&] { _vm = std::make_unique<ScriptVm>(threading, std::move(name)); })) return;
  // The lambda keeps its own copy of the chain, so the VM does not point into this object.
  _vm->SetLoader([loaders = _loaders](const std::string& module) { return loaders.Find(module); });
  LuaLibs::AddLibs(*_vm);
  DoFile(ThreadForFight::LuaStartName);
}

void ThreadList::GoLua(const std::optional<std::string>& svrData, const PlainData& parma) const {
  if (!_vm) return;
  const auto run = _vm->Globals().Get<ScriptFunction>("ThreadForFight");
  if (!run) throw KeyNotFoundError("the battle scripts have no function \"ThreadForFight\"");
  run.Call(svrData, parma);
}

ScriptVm& ThreadList::Vm() const {
  if (!_vm) throw InvalidOperationError("the battle VM has been disposed");
  return *_vm;
}

std::vector<Value> ThreadList::DoFile(const std::string& filename, const ScriptTable& env) const {
  return DoString(*_loaders.Require(filename), filename, env);
}

std::vector<Value> ThreadList::DoString(std::string_view script, const std::string& chunkName,
                                        const ScriptTable& env) const {
  return Vm().Run(script, chunkName, env);
}

std::optional<std::string> ThreadList::TextOrNil(const Value& svrDataTable) {
  const auto* text = svrDataTable.If<std::string>();
  return text ? std::optional(*text) : std::nullopt;
}

}  // namespace quorlen
