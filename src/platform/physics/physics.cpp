#include "platform/physics/physics.h"

#include <glm/matrix.hpp>
#include <vector>

namespace quorlen {
namespace {

std::vector<BoxCollider*> running;

// From the world into a collider's space. An axis that is scaled to nothing becomes a hair thick, so that the box is
// still a face that rays hit. None for a box flattened to a line or a point.
std::optional<Matrix4> ToLocal(Matrix4 toWorld) {
  int flat = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (glm::length(Vector3(toWorld[axis])) > 1e-6f) continue;
    if (flat >= 0) return std::nullopt;
    flat = axis;
  }
  if (flat >= 0) {
    const Vector3 across = glm::cross(Vector3(toWorld[(flat + 1) % 3]), Vector3(toWorld[(flat + 2) % 3]));
    toWorld[flat] = Vector4(Normalized(across) * 1e-6f, 0);
  }
  if (glm::determinant(toWorld) == 0) return std::nullopt;
  return glm::inverse(toWorld);
}

}  // namespace

void BoxCollider::Enabled() { running.push_back(this); }

void BoxCollider::Disabled() { std::erase(running, this); }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  const Ray unit{ray.origin, Normalized(ray.direction)};
  std::optional<RaycastHit> nearest;
  for (BoxCollider* collider : running) {
    if (!(layerMask >> collider->Owner().Layer() & 1)) continue;
    // The direction keeps the scale that it gets here, so distances along it stay those of the world.
    const std::optional<Matrix4> toLocal = ToLocal(collider->GetTransform().LocalToWorld());
    if (!toLocal) continue;
    const Ray local{Vector3(*toLocal * Vector4(unit.origin, 1)), Vector3(*toLocal * Vector4(unit.direction, 0))};
    const std::optional<float> distance = Bounds{collider->center, collider->size}.Entry(local);
    if (distance && *distance <= (nearest ? nearest->distance : maxDistance)) {
      nearest = {collider, unit.GetPoint(*distance), *distance};
    }
  }
  return nearest;
}

}  // namespace quorlen
