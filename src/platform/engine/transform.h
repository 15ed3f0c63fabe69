#pragma once

#include <string_view>
#include <vector>

#include "platform/base/maths.h"
#include "platform/engine/component.h"

namespace quorlen {

// An object's place in space and in the hierarchy. Every scene object has one, as its first component.
class Transform : public Component {
 public:
  // Deeper hierarchies are refused, so code may walk one recursively.
  static constexpr int kMaxDepth = 256;

  Vector3 LocalPosition() const { return _localPosition; }
  virtual void SetLocalPosition(Vector3 position);
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 LocalEulerAngles() const { return ToEuler(_localRotation); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEuler(degrees)); }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale);

  Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(FromEuler(degrees)); }
  // The product of its own and its ancestors' scales.
  Vector3 LossyScale() const;

  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  void LookAt(Vector3 worldPoint);

  const Matrix4& LocalToWorld() const;
  Vector3 TransformPoint(Vector3 local) const { return Vector3(LocalToWorld() * Vector4(local, 1)); }
  // An axis that is scaled to nothing gives 0.
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const { return _parent; }
  // Makes it the last child of `parent`, or a top-level object. Raises for a parent below itself, or one being
  // destroyed.
  void SetParent(Transform* parent, bool keepWorldPlace = true);
  // Also true of itself.
  bool IsChildOf(const Transform& ancestor) const;
  // Copy it before a walk that calls out.
  const std::vector<Transform*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform& GetChild(int index) const;
  // A descendant by names separated by "/", where ".." goes up and "." stays. Null when there is none.
  Transform* Find(std::string_view path);

  // A top-level object's index is 0, and it cannot be moved.
  int SiblingIndex() const;
  // An index outside the siblings means the last place.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }

 protected:
  // Its world matrix has gone out of date. Not called again until `LocalToWorld` has been read.
  virtual void Moved() {}

 private:
  friend class SceneBuilder;
  friend class SceneObject;

  void Invalidate();
  // Changes the links alone.
  void Link(Transform* parent);
  void Unlink();
  void TellChildrenChanged();
  int Depth() const;
  int Height() const;

  Vector3 _localPosition{0};
  Quaternion _localRotation;
  Vector3 _localScale{1};
  mutable Matrix4 _localToWorld;
  mutable bool _stale = true;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

}  // namespace quorlen
