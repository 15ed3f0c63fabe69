#pragma once

#include <optional>

#include "platform/base/bounds.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// A box in its object's space that rays can hit.
class BoxCollider : public Behaviour {
 public:
  // In the world.
  Bounds GetBounds() const { return Bounds{center, size}.Transformed(GetTransform().LocalToWorld()); }

  Vector3 center{0};
  Vector3 size{1};

 private:
  void Enabled() override;
  void Disabled() override;
};

struct RaycastHit {
  Ref<BoxCollider> collider;
  Vector3 point{0};
  float distance = 0;
};

class Physics {
 public:
  // The nearest running collider on one of the mask's layers. One that the ray starts in is not hit.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask = -1);
};

}  // namespace quorlen
