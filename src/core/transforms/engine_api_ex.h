/*
 * Changes one coordinate of a world, local or anchored position and leaves the other two as they
 * were. Each public setter picks an axis, 0 to 2 for x to z, and passes it to the private helper
 * for its space. That helper reads the whole vector, has `With` replace one component, and writes
 * the vector back.
 */
#pragma once

#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// Each sets one component of a position, and gives the transform back. Scripts also have them as its methods.
class EngineAPIEX {
 public:
  static Transform& SetPosX(Transform& t, float x) { return SetWorld(t, 0, x); }
  static Transform& SetPosY(Transform& t, float y) { return SetWorld(t, 1, y); }
  static Transform& SetPosZ(Transform& t, float z) { return SetWorld(t, 2, z); }
  static Transform& SetLocalPosX(Transform& t, float x) { return SetLocal(t, 0, x); }
  static Transform& SetLocalPosY(Transform& t, float y) { return SetLocal(t, 1, y); }
  static Transform& SetLocalPosZ(Transform& t, float z) { return SetLocal(t, 2, z); }
  static Transform& SetAnchoredPosX(RectTransform& t, float x) { return SetAnchored(t, 0, x); }
  static Transform& SetAnchoredPosY(RectTransform& t, float y) { return SetAnchored(t, 1, y); }
  static Transform& SetAnchoredPosZ(RectTransform& t, float z) { return SetAnchored(t, 2, z); }

 private:
  // Works on its own copy, so nothing moves until the helper writes the result back: {1, 2, 3}
  // with axis 1 and value 9 gives {1, 9, 3}.
  static Vector3 With(Vector3 position, int axis, float value) {
    position[axis] = value;
    return position;
  }
  static Transform& SetWorld(Transform& t, int axis, float value) {
    t.SetPosition(With(t.Position(), axis, value));
    return t;
  }
  static Transform& SetLocal(Transform& t, int axis, float value) {
    t.SetLocalPosition(With(t.LocalPosition(), axis, value));
    return t;
  }
  static Transform& SetAnchored(RectTransform& t, int axis, float value) {
    t.SetAnchoredPosition3D(With(t.AnchoredPosition3D(), axis, value));
    return t;
  }
};

}  // namespace quorlen
