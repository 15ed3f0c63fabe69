#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/engine/behaviour.h"

namespace quorlen {

class Module {
 public:
  virtual ~Module() = default;

  virtual void OnUpdate() = 0;
  // At the application's end.
  virtual void OnDestroy() = 0;
};

// Keeps one module of each type, and hosts routines, on a hidden object that is made on first use and outlives the
// scenes.
class ModuleRunner final : public Behaviour {
 public:
  // Gives the existing one, if there is one. Those of a higher priority are updated first.
  template <class T>
  static std::shared_ptr<T> CreateModule(int priority) {
    if (!GetModule<T>()) Instance()._modules.emplace(priority, std::make_shared<T>());
    return GetModule<T>();
  }
  // Null until it has been created.
  template <class T>
  static std::shared_ptr<T> GetModule() {
    if (!_instance) return nullptr;
    for (const auto& [priority, module] : _instance->_modules) {
      if (auto match = std::dynamic_pointer_cast<T>(module)) return match;
    }
    return nullptr;
  }

  static RoutineHandle Start(Routine routine) { return Instance().StartRoutine(std::move(routine)); }

 private:
  static ModuleRunner& Instance();

  void Update() override { CallAll(&Module::OnUpdate); }
  void Destroyed() override { CallAll(&Module::OnDestroy); }
  void CallAll(void (Module::*call)());

  static inline Ref<ModuleRunner> _instance;
  std::multimap<int, std::shared_ptr<Module>, std::greater<>> _modules;
};

}  // namespace quorlen
