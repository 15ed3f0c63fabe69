#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace quorlen {

class Value;
struct TypeInfo;

// A named node of the scene, made of components. In its searches `T` is a component class or an interface; they go in
// component order, and through descendants depth first.
class SceneObject final : public Object {
 public:
  enum class Scope { Self, ActiveDescendants, Descendants, Ancestors };

  // A new active object, at the top level or as the last child of `parent`.
  static Ref<SceneObject> Create(std::string name = "New Object", Transform* parent = nullptr);
  // A copy of a template or of a live object: its saved fields, with the references inside it redirected to the copy.
  // Its name gains "(Clone)", and it keeps its local place under `parent`.
  static Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent = nullptr);

  // The top-level objects, in the order they came there.
  static std::vector<Ref<SceneObject>> Roots();
  // The first active, unhidden object of that name or at the end of that path.
  static Ref<SceneObject> Find(std::string_view path);
  template <class T>
  static Ref<T> FindComponent();

  const std::string& Name() const override { return _name; }
  void SetName(std::string name) override { _name = std::move(name); }
  Transform& GetTransform() const { return *_transform; }

  // 0 to 31. Cameras and raycasts select by a mask of layers.
  int Layer() const { return _layer; }
  void SetLayer(int layer);
  // -1 for a name that no layer has.
  static int LayerNamed(std::string_view name);
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }

  bool IsActiveSelf() const { return _activeSelf; }
  bool IsActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  // Makes it, and what is below it, outlive the scene.
  void KeepAcrossScenes() { _kept = true; }
  bool IsKept() const;
  // Keeps it out of `Find`.
  void Hide() { _hidden = true; }
  bool IsHidden() const { return _hidden; }
  // Part of a loaded template: in no scene, and never active.
  bool IsTemplate() const { return _isTemplate; }

  // Adding a kind of transform replaces the object's own; references to that one follow.
  template <class T>
  Ref<T> AddComponent() {
    return Adopt(new T).template As<T>();
  }
  Ref<Component> AddComponent(const TypeInfo& type);
  template <class T>
  Ref<T> GetOrAddComponent() {
    const Ref<T> found = GetComponent<T>();
    return found ? found : AddComponent<T>();
  }

  // Copy it before a walk that calls out.
  const std::vector<Component*>& Components() const { return _components; }

  template <class T>
  Ref<T> GetComponent() const {
    return Search(Scope::Self, &Is<T>).template As<T>();
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return Search(includeInactive ? Scope::Descendants : Scope::ActiveDescendants, &Is<T>).template As<T>();
  }
  // Itself first, then upward; inactive objects too.
  template <class T>
  Ref<T> GetComponentInParent() const {
    return Search(Scope::Ancestors, &Is<T>).template As<T>();
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    return Collect<T>(Scope::Self);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return Collect<T>(includeInactive ? Scope::Descendants : Scope::ActiveDescendants);
  }

  // The same searches by described type.
  Ref<Component> GetComponent(const TypeInfo& type) const;
  std::vector<Ref<Component>> ComponentsOfType(const TypeInfo& type, Scope scope) const;

  // Calls `call(T&)` on each `T` that is here, or also below, when the walk begins and still alive at its turn. It
  // allocates nothing.
  template <class T>
  void ForEachComponent(auto call) const {
    ForEach<T>(Scope::Self, call);
  }
  template <class T>
  void ForEachComponentInChildren(bool includeInactive, auto call) const {
    ForEach<T>(includeInactive ? Scope::Descendants : Scope::ActiveDescendants, call);
  }

  // Calls the described message of that name on each component that has it. False when none has.
  bool SendMessage(std::string_view message, const Value& argument);

  void DestroyImmediate() override;

 private:
  friend class Component;
  friend class SceneBuilder;
  friend class Scenes;
  friend class Transform;
  using Filter = bool (*)(Component&);

  // Components that a walk will visit, on a stack that walks inside it share.
  class Gathered {
   public:
    Gathered(const SceneObject& start, Scope scope, Filter filter);
    Gathered(const Gathered&) = delete;
    ~Gathered();
    // Null at the end.
    Component* Next();

   private:
    size_t _begin, _next, _end;
  };

  SceneObject(std::string name, Transform* transform, Transform* parent);

  template <class T>
  static bool Is(Component& component) {
    const T* match = dynamic_cast<T*>(&component);
    return match != nullptr;
  }
  template <class T>
  void ForEach(Scope scope, auto call) const {
    Gathered gathered(*this, scope, &Is<T>);
    while (Component* component = gathered.Next()) call(dynamic_cast<T&>(*component));
  }
  template <class T>
  std::vector<Ref<T>> Collect(Scope scope) const {
    std::vector<Ref<T>> found;
    ForEach<T>(scope, [&](T& component) { found.emplace_back(component); });
    return found;
  }
  template <class Visit>
  bool Walk(Scope scope, const Visit& visit) const;
  Ref<Component> Search(Scope scope, Filter filter) const;

  Ref<Component> Adopt(Component* component);
  void Insert(Component* component);
  void ReplaceTransform(Transform& successor);
  void JoinRoots();
  void LeaveRoots();
  void TellParentChanged();

  // A change of activity comes in two steps, so that no life-cycle call sees half of it: every flag is set, and then
  // the components of the objects that changed are told.
  static size_t MarkActivity(SceneObject& top);
  static void RefreshMarked(size_t mark);
  void MarkActive(bool parentIsActive);

  std::string _name;
  std::string _tag;
  Transform* _transform;
  std::vector<Component*> _components;
  SceneObject* _previousRoot = nullptr;
  SceneObject* _nextRoot = nullptr;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _kept = false;
  bool _hidden = false;
  bool _isTemplate = false;
};

template <class T>
Ref<T> SceneObject::FindComponent() {
  for (const Ref<SceneObject>& root : Roots()) {
    if (!root->IsActiveSelf()) continue;
    if (Ref<T> found = root->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

inline Transform& Component::GetTransform() const { return _owner->GetTransform(); }

template <class T>
Ref<T> Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

}  // namespace quorlen
