#pragma once

#include <memory>

#include "core/app/global.h"

namespace quorlen {

// The base of a behaviour `T` of which the application has one, kept across scene loads.
template <class T>
class SceneSingleton : public Behaviour {
 public:
  // The recorded one, else one found in the scene, else a new one on "[T]" under the application root.
  static Ref<T> Instance() {
    if (!_instance) _instance = SceneObject::FindComponent<T>();
    if (!_instance) {
      const Ref<SceneObject> object = Global::NewObjectFor<T>();
      _instance = object->AddComponent<T>();
      Global::AddGlobalSceneObject(object.Get());
    }
    return _instance;
  }

  // Does nothing: `Instance()->Startup()` is the way to say that the instance should exist.
  void Startup() {}
  virtual void Dispose() {}
  void DestroySelf() {
    Dispose();
    _instance = nullptr;
    Owner().Destroy();
    // Until the end of the frame it could still be found, and become the instance again.
    Owner().SetActive(false);
  }

 protected:
  virtual void Init() {}

  void Created() override {
    if (!_instance) _instance = static_cast<T*>(this);
    Owner().KeepAcrossScenes();
    Init();
  }
  // While it is destroyed it is still alive, but must no longer be the instance.
  void Destroyed() override {
    if (_instance.Get() == this) _instance = nullptr;
  }

 private:
  static inline Ref<T> _instance;
};

// The base of a plain class `T` of which the application has one.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static std::shared_ptr<T> instance() {
    if (_instance) return _instance;
    const std::shared_ptr<T> made = _instance = std::make_shared<T>();
    static_cast<Singleton&>(*made).Init();
    return made;
  }
  // Forgets the instance without calling `Dispose`.
  static void Release() { _instance = nullptr; }

  virtual void Init() = 0;
  virtual void Dispose() = 0;

 private:
  static inline std::shared_ptr<T> _instance;
};

}  // namespace quorlen
