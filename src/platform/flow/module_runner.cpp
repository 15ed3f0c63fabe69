#include "platform/flow/module_runner.h"

namespace quorlen {

ModuleRunner& ModuleRunner::Instance() {
  if (!_instance) {
    const Ref<SceneObject> object = SceneObject::Create("[ModuleRunner]");
    object->KeepAcrossScenes();
    object->Hide();
    _instance = object->AddComponent<ModuleRunner>();
  }
  return *_instance;
}

// Modules are only ever added, which leaves the walk valid.
void ModuleRunner::CallAll(void (Module::*call)()) {
  for (const auto& entry : _modules) LogErrors([&] { (*entry.second.*call)(); });
}

}  // namespace quorlen
