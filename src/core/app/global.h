#pragma once

#include "core/app/services.h"
#include "platform/engine/behaviour.h"
#include "platform/render/texture.h"
#include "platform/script/script_class.h"

namespace quorlen {

// The application root: the start-up behaviour, and its object, under which managers and singletons live.
class Global {
 public:
  static void Init(Behaviour& app);
  // None before the main scene.
  static Ref<Behaviour> App() { return _app; }
  static Ref<SceneObject> RootObject() { return _rootObject; }

  // On the global routine driver.
  static int StartCoroutine(Routine routine);
  static void StopCoroutine(int routineId);

  // Has the size that the screen had when it was first asked for.
  static Ref<Texture> LastCaptureTexture();
  // Copies the screen into it at the end of this frame.
  static void CaptureCamera();

  // Parents the object under the root. Before there is one it goes to the top level.
  static void AddGlobalSceneObject(SceneObject* sceneObject);
  // A new object named "[T]".
  template <class T>
  static Ref<SceneObject> NewObjectFor() {
    return SceneObject::Create('[' + TypeName(typeid(T)) + ']');
  }

  template <class Holder>
  static Holder AddManager(Holder mananger) {
    return Services::AddService(std::move(mananger));
  }
  // Adds a `TSource` to the root or, when `isIndependent`, to an object of its own below it, and registers it.
  template <class TTarget, class TSource = TTarget>
  static Ref<TTarget> AddMonoManager(bool isIndependent = false) {
    const Ref<SceneObject> object = isIndependent ? NewObjectFor<TSource>() : RootObject();
    if (isIndependent) AddGlobalSceneObject(object.Get());
    return Services::AddService(object->AddComponent<TSource>());
  }
  template <class T>
  static T* GetManager() {
    return Services::GetService<T>();
  }

 private:
  static inline Ref<Behaviour> _app;
  static inline Ref<SceneObject> _rootObject;
  static inline Ref<Texture> _lastCaptureTexture;
};

}  // namespace quorlen
