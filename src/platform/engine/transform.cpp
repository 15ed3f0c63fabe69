/*
 * Holds each object's local place and derives its world place from the chain of parents. World
 * matrices are cached: a setter marks the branch stale through `Invalidate`, and `LocalToWorld`
 * recomputes on the next read. `SetParent` changes the hierarchy in a fixed order: check, relink,
 * set the activity flags, tell the components, restore the world place, and refresh activity last.
 */
#include "platform/engine/transform.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/scene_object.h"

namespace quorlen {
namespace {

// Per axis: (6, 4, 2) by (2, 0, 4) gives (3, 0, 0.5).
Vector3 DivideOrZero(Vector3 v, Vector3 by) {
  for (int i = 0; i < 3; ++i) v[i] = by[i] == 0 ? 0 : v[i] / by[i];
  return v;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
  if (std::exchange(_localPosition, position) != position) Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  // `SetRotation` and `InverseTransformPoint` use the conjugate as the inverse, which holds only
  // for unit quaternions.
  rotation = glm::normalize(rotation);
  if (std::exchange(_localRotation, rotation) != rotation) Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (std::exchange(_localScale, scale) != scale) Invalidate();
}

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

// Takes the parent's turn off first: under a parent turned 90 degrees about Y, a world turn of 120
// about Y is stored as 30.
void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::LookAt(Vector3 worldPoint) {
  if (worldPoint != Position()) SetRotation(LookRotation(worldPoint - Position()));
}

const Matrix4& Transform::LocalToWorld() const {
  if (std::exchange(_stale, false)) {
    _localToWorld = ComposeMatrix(_localPosition, _localRotation, _localScale);
    if (_parent) _localToWorld = _parent->LocalToWorld() * _localToWorld;
  }
  return _localToWorld;
}

// Undoes the chain from the top down, and at each level position, then rotation, then scale. With
// position (1, 0, 0), no rotation and scale 2, world (5, 0, 0) becomes (2, 0, 0). No matrix is
// inverted, so a zero scale can be handled.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
  return DivideOrZero(glm::conjugate(_localRotation) * (inParent - _localPosition), _localScale);
}

// Stopping at a stale transform works because reading a world matrix also brings every ancestor's
// up to date: a fresh child never sits below a stale parent.
void Transform::Invalidate() {
  // Below a stale transform all are stale.
  if (std::exchange(_stale, true)) return;
  Moved();
  for (Transform* child : _children) child->Invalidate();
}

void Transform::SetParent(Transform* parent, bool keepWorldPlace) {
  if (parent == _parent) return;
  if (Owner().IsDying() || (parent && parent->Owner().IsDying())) {
    throw InvalidOperationError("an object that is being destroyed cannot gain a parent or a child");
  }
  if (Owner().IsTemplate() || (parent && parent->Owner().IsTemplate())) {
    throw InvalidOperationError("a template's hierarchy cannot change: instantiate it first");
  }
  if (parent && parent->IsChildOf(*this)) throw InvalidOperationError("an object cannot be placed below itself");
  // The sum is the depth of the deepest object after the move. With the parent at depth 250, a
  // branch 6 high fits and one 7 high raises.
  if (parent && parent->Depth() + Height() > kMaxDepth) throw OverflowError("the hierarchy would be too deep");

  const Vector3 position = keepWorldPlace ? Position() : Vector3();
  const Quaternion rotation = keepWorldPlace ? Rotation() : Quaternion();
  const Vector3 scale = keepWorldPlace ? LossyScale() : Vector3();
  // It may be kept only through an ancestor, and at the top level that no longer counts, so it
  // gets the mark itself.
  if (!parent && Owner().IsKept()) Owner().KeepAcrossScenes();
  Transform* const oldParent = _parent;
  Unlink();
  Link(parent);
  const size_t mark = SceneObject::MarkActivity(Owner());
  Owner().TellParentChanged();
  // A component may have destroyed the object when told of its new parent.
  if (keepWorldPlace && IsAlive()) {
    SetPosition(position);
    SetRotation(rotation);
    SetLocalScale(_parent ? DivideOrZero(scale, _parent->LossyScale()) : scale);
  }
  if (oldParent) oldParent->TellChildrenChanged();
  if (parent) parent->TellChildrenChanged();
  SceneObject::RefreshMarked(mark);
}

void Transform::Link(Transform* parent) {
  _parent = parent;
  parent ? parent->_children.push_back(this) : Owner().JoinRoots();
  Invalidate();
}

void Transform::Unlink() {
  if (!_parent) return Owner().LeaveRoots();
  std::vector<Transform*>& siblings = std::exchange(_parent, nullptr)->_children;
  // Searches from the back. The base of a reverse iterator lies one past its element, hence the
  // -1.
  siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
}

void Transform::TellChildrenChanged() {
  const std::vector<Component*>& components = Owner().Components();
  // By index, with the size read at each turn, because a component may add others to the object
  // when told.
  for (size_t i = 0; i < components.size() && !Owner().IsDying(); ++i) {
    LogErrors([&] { components[i]->ChildrenChanged(); });
  }
}

int Transform::Depth() const { return _parent ? _parent->Depth() + 1 : 1; }

int Transform::Height() const {
  int below = 0;
  for (const Transform* child : _children) below = std::max(below, child->Height());
  return below + 1;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw OutOfRangeError(fmt::format("\"{}\" has {} children, so no child {}", Name(), ChildCount(), index));
  }
  return *_children[index];
}

// Empty names are skipped, so the "/b" that `SceneObject::Find` passes leads to child "b". Each
// step takes the first child of that name and does not come back to try a second one. Inactive
// children count.
Transform* Transform::Find(std::string_view path) {
  Transform* current = this;
  for (const std::string& name : Split(path, '/')) {
    if (name == "..") {
      current = current->_parent;
    } else if (!name.empty() && name != ".") {
      const auto child = std::ranges::find(current->_children, name, &Transform::Name);
      current = child == current->_children.end() ? nullptr : *child;
    }
    if (!current) break;
  }
  return current;
}

int Transform::SiblingIndex() const {
  return _parent ? static_cast<int>(std::ranges::find(_parent->_children, this) - _parent->_children.begin()) : 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  if (index < 0 || index >= _parent->ChildCount()) index = _parent->ChildCount() - 1;
  std::vector<Transform*>& siblings = _parent->_children;
  if (siblings[index] == this) return;
  // The index is the place after removal: moving a to 2 in a, b, c, d gives b, c, a, d.
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + index, this);
  _parent->TellChildrenChanged();
}

}  // namespace quorlen
