#pragma once

#include <string>
#include <typeinfo>

#include "platform/base/object.h"

namespace quorlen {

class SceneObject;
class Transform;

// A part of a scene object. Include "platform/engine/scene_object.h" to use one.
class Component : public Object {
 public:
  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;

  // Its object's name.
  const std::string& Name() const override;
  void SetName(std::string name) override;

  template <class T>
  Ref<T> GetComponent() const;
  // Raises an error that names both components when its object has no `T`.
  template <class T>
  T& RequireComponent() const {
    const Ref<T> found = GetComponent<T>();
    if (!found) ThrowLacking(typeid(T));
    return *found;
  }

  void DestroyImmediate() override;

 protected:
  // False while it is being made and its saved fields are being set, when setters must not rely on other components.
  bool IsAttached() const { return _attached; }

  // The engine's calls. An error that leaves one is logged.

  // Its saved fields are set and its object is whole, though perhaps inactive or a template. Add what it requires here.
  virtual void Attached() {}
  // Its object, or an ancestor, has a new parent.
  virtual void ParentChanged() {}
  // Its object has gained or lost a child, or their order has changed.
  virtual void ChildrenChanged() {}

 private:
  friend class Behaviour;
  friend class SceneBuilder;
  friend class SceneObject;
  friend class Transform;

  // Brings a behaviour's life cycle in line with its object's state.
  virtual void Refresh() {}
  virtual void Finish() {}
  void Attach();
  [[noreturn]] void ThrowLacking(const std::type_info& type) const;

  SceneObject* _owner = nullptr;
  bool _attached = false;
};

}  // namespace quorlen
