/*
 * Keeps the scene's tree of objects: creates, finds, activates, messages and destroys them.
 * Top-level objects form a doubly linked list from `firstRoot` to `lastRoot`; the others hang from
 * their parent's transform. `Walk` reads the live lists, so code that calls out first copies the
 * components onto the shared `walkStack` through `Gathered`. A change of activity uses the same
 * stack: `MarkActivity` sets the flags and pushes, then `RefreshMarked` tells and pops.
 */
#include "platform/engine/scene_object.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/engine/scene_builder.h"
#include "platform/reflect/type_info.h"

namespace quorlen {
namespace {

SceneObject* firstRoot = nullptr;
SceneObject* lastRoot = nullptr;

// Plain pointers are safe here: no walk lasts beyond its frame.
std::vector<Component*> walkStack;

bool IsAny(Component&) { return true; }

bool IsOfType(const Component& component, const TypeInfo& type) {
  const ScriptClass* own = ScriptClass::Find(typeid(component));
  return own && own->IsA(&type);
}

// Depth first, parent before child. An object that is hidden or switched off ends the search of
// its whole branch. With name "a" and rest "/b", an "a" without a "b" is no match, and the search
// goes on below it.
SceneObject* FindBelow(Transform& top, std::string_view name, std::string_view rest) {
  SceneObject& object = top.Owner();
  if (!object.IsActiveSelf() || object.IsHidden()) return nullptr;
  Transform* found = object.Name() == name ? top.Find(rest) : nullptr;
  if (found && found->Owner().IsActiveInHierarchy()) return &found->Owner();
  for (Transform* child : top.Children()) {
    if (SceneObject* below = FindBelow(*child, name, rest)) return below;
  }
  return nullptr;
}

}  // namespace

SceneObject::SceneObject(std::string name, Transform* transform, Transform* parent)
    : _name(std::move(name)), _transform(transform) {
  // The transform goes in first. That keeps it at `_components.front()`, where `ReplaceTransform`
  // expects it, and sets the owner through which `Link` joins the top-level list.
  Insert(transform);
  transform->Link(parent);
}

Ref<SceneObject> SceneObject::Create(std::string name, Transform* parent) {
  SceneBuilder builder(parent);
  SceneObject& object = builder.AddObject(std::move(name), new Transform, parent);
  builder.Activate();
  return object;
}

Ref<SceneObject> SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
  SceneBuilder builder(parent);
  SceneObject& copy = builder.Copy(original);
  copy._name += "(Clone)";
  builder.Activate();
  return copy;
}

std::vector<Ref<SceneObject>> SceneObject::Roots() {
  std::vector<Ref<SceneObject>> roots;
  for (SceneObject* root = firstRoot; root; root = root->_nextRoot) roots.emplace_back(root);
  return roots;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) {
  // "a/b" splits into "a" and "/b". Without a slash the rest is empty, and the named object itself
  // is the result.
  const std::string_view name = path.substr(0, path.find('/'));
  for (SceneObject* root = firstRoot; root; root = root->_nextRoot) {
    if (SceneObject* found = FindBelow(root->GetTransform(), name, path.substr(name.size()))) return found;
  }
  return nullptr;
}

void SceneObject::JoinRoots() {
  _previousRoot = std::exchange(lastRoot, this);
  (_previousRoot ? _previousRoot->_nextRoot : firstRoot) = this;
}

void SceneObject::LeaveRoots() {
  // Not in the list. A sole top-level object has no neighbours either, so `firstRoot` has to tell
  // the two cases apart.
  if (!_previousRoot && firstRoot != this) return;
  (_previousRoot ? _previousRoot->_nextRoot : firstRoot) = _nextRoot;
  (_nextRoot ? _nextRoot->_previousRoot : lastRoot) = _previousRoot;
  _previousRoot = _nextRoot = nullptr;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw OutOfRangeError(fmt::format("layer {} is not between 0 and 31", layer));
  _layer = layer;
}

int SceneObject::LayerNamed(std::string_view name) {
  constexpr std::pair<std::string_view, int> kLayers[] = {{"Default", 0}, {"UI", 5}};
  const auto* found = std::ranges::find(kLayers, name, &std::pair<std::string_view, int>::first);
  return found == std::end(kLayers) ? -1 : found->second;
}

bool SceneObject::IsKept() const { return _kept || (_transform->Parent() && _transform->Parent()->Owner().IsKept()); }

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  RequireStackRoom();
  _activeSelf = active;
  RefreshMarked(MarkActivity(*this));
}

// Gives the height of `walkStack` before the changed objects' components were pushed;
// `RefreshMarked` needs it to visit and remove just those. What runs in between must leave the
// stack as high as it found it.
size_t SceneObject::MarkActivity(SceneObject& top) {
  const size_t mark = walkStack.size();
  const Transform* parent = top._transform->Parent();
  top.MarkActive(!parent || parent->Owner()._activeInHierarchy);
  return mark;
}

void SceneObject::MarkActive(bool parentIsActive) {
  const bool active = parentIsActive && _activeSelf && !_isTemplate && !IsDying();
  // Where the flag stays the same, nothing below can change either, so the descent ends. Switching
  // off a parent whose child was already off pushes the parent's components and not the child's.
  if (std::exchange(_activeInHierarchy, active) == active) return;
  walkStack.insert(walkStack.end(), _components.begin(), _components.end());
  for (Transform* child : _transform->Children()) child->Owner().MarkActive(active);
}

void SceneObject::RefreshMarked(size_t mark) {
  // By index, as a `Refresh` that starts another walk can make the vector grow and move.
  for (size_t i = mark; i < walkStack.size(); ++i) walkStack[i]->Refresh();
  walkStack.resize(mark);
}

void SceneObject::TellParentChanged() {
  Gathered gathered(*this, Scope::Descendants, IsAny);
  while (Component* component = gathered.Next()) LogErrors([&] { component->ParentChanged(); });
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.IsA(classOf<Component>) || !type.create) {
    throw InvalidCastError(fmt::format("{} is not a component that can be added", type.name));
  }
  return Adopt(static_cast<Component*>(type.create()));
}

// Takes over a component that no object holds yet, so on an error it has to end it here.
Ref<Component> SceneObject::Adopt(Component* component) {
  try {
    RequireStackRoom();
    if (IsDying()) throw InvalidOperationError("an object that is being destroyed cannot gain a component");
  } catch (const Error&) {
    component->Die();
    throw;
  }
  if (auto* transform = dynamic_cast<Transform*>(component)) {
    // Only a plain `Transform` gives way, and only to a derived kind. Otherwise the newcomer dies
    // and the object's present transform is the result.
    if (typeid(*_transform) != typeid(Transform) || typeid(*transform) == typeid(Transform)) {
      transform->Die();
      return _transform;
    }
    ReplaceTransform(*transform);
  } else {
    Insert(component);
  }
  const Ref<Component> added = component;
  component->Attach();
  component->Refresh();
  return added;
}

void SceneObject::Insert(Component* component) {
  component->_owner = this;
  _components.push_back(component);
}

// Puts `successor` in the old one's slot among its siblings, so the sibling index stays. A
// top-level object needs no relinking, as that list holds objects and not transforms.
void SceneObject::ReplaceTransform(Transform& successor) {
  Transform& old = *std::exchange(_transform, &successor);
  _components.front() = &successor;
  successor._owner = this;
  successor._parent = old._parent;
  successor._children = std::move(old._children);
  if (old._parent) *std::ranges::find(old._parent->_children, &old) = &successor;
  for (Transform* child : successor._children) {
    child->_parent = &successor;
    // A new transform starts stale, and `Invalidate` stops at a stale one. A child left fresh
    // below it would miss later moves and keep an outdated matrix.
    child->Invalidate();
  }
  successor.SetLocalPosition(old._localPosition);
  successor.SetLocalRotation(old._localRotation);
  successor.SetLocalScale(old._localScale);
  successor.Succeed(old);
}

// Stops, and gives true, at the first component that `visit` accepts.
template <class Visit>
bool SceneObject::Walk(Scope scope, const Visit& visit) const {
  // `ActiveDescendants` tests the children and not the starting object, so an inactive start still
  // has its own components visited. `visit` must not add or remove components or children, since
  // the lists are read in place.
  if (std::ranges::any_of(_components, [&](Component* component) { return visit(*component); })) return true;
  if (scope == Scope::Self) return false;
  if (scope == Scope::Ancestors) return _transform->Parent() && _transform->Parent()->Owner().Walk(scope, visit);
  return std::ranges::any_of(_transform->Children(), [&](const Transform* child) {
    return (scope == Scope::Descendants || child->Owner()._activeSelf) && child->Owner().Walk(scope, visit);
  });
}

Ref<Component> SceneObject::Search(Scope scope, Filter filter) const {
  Component* found = nullptr;
  Walk(scope, [&](Component& component) { return filter(component) && (found = &component); });
  return found;
}

Ref<Component> SceneObject::GetComponent(const TypeInfo& type) const {
  const auto found = std::ranges::find_if(_components, [&](const Component* own) { return IsOfType(*own, type); });
  return found == _components.end() ? nullptr : *found;
}

std::vector<Ref<Component>> SceneObject::ComponentsOfType(const TypeInfo& type, Scope scope) const {
  std::vector<Ref<Component>> found;
  Walk(scope, [&](Component& component) {
    if (IsOfType(component, type)) found.emplace_back(component);
    return false;
  });
  return found;
}

// Owns the stretch of the stack from `_begin` to `_end`. A walk started inside this one pushes
// above `_end` and must end first, or the destructor would cut off entries still in use.
SceneObject::Gathered::Gathered(const SceneObject& start, Scope scope, Filter filter)
    : _begin(walkStack.size()), _next(_begin) {
  start.Walk(scope, [&](Component& component) {
    if (filter(component)) walkStack.push_back(&component);
    return false;
  });
  _end = walkStack.size();
}

SceneObject::Gathered::~Gathered() { walkStack.resize(_begin); }

Component* SceneObject::Gathered::Next() {
  while (_next < _end) {
    if (Component* component = walkStack[_next++]; component->IsAlive()) return component;
  }
  return nullptr;
}

bool SceneObject::SendMessage(std::string_view message, const Value& argument) {
  RequireStackRoom();
  bool delivered = false;
  Gathered gathered(*this, Scope::Self, IsAny);
  while (Component* component = gathered.Next()) {
    const auto* type = static_cast<const TypeInfo*>(ScriptClass::Find(typeid(*component)));
    // `dynamic_cast<void*>` gives the address of the complete object, whose class `typeid` found.
    // `|=` does not short-circuit, so one delivery does not keep the message from later
    // components.
    delivered |= type && type->Deliver(dynamic_cast<void*>(component), message, argument);
  }
  return delivered;
}

void SceneObject::DestroyImmediate() {
  if (IsDying()) return;
  RequireStackRoom();
  // Sealed first: from here on the objects gain no child and no component, and none moves out.
  std::vector<SceneObject*> doomed;
  Walk(Scope::Descendants, [&](Component& component) {
    if (component.Owner().BeginDying()) doomed.push_back(&component.Owner());
    return false;
  });
  // Dying objects count as inactive, so the whole branch is switched off before its components are
  // finished.
  RefreshMarked(MarkActivity(*this));

  Gathered components(*this, Scope::Descendants, IsAny);
  while (Component* component = components.Next()) {
    // The walk of an activity change that this destruction interrupts may not have reached it yet.
    component->Refresh();
    component->BeginDying();
    component->Finish();
  }

  // Unlinking the top is enough, since the branch goes as a whole. `parent` is read first because
  // `Unlink` clears it.
  Transform* parent = _transform->Parent();
  _transform->Unlink();
  for (SceneObject* object : doomed) {
    for (Component* component : object->_components) component->Die();
    object->Die();
  }
  if (parent) parent->TellChildrenChanged();
}

}  // namespace quorlen
