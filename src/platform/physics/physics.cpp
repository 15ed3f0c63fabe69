#include "platform/physics/physics.h"

#include <glm/matrix.hpp>
#include <vector>

namespace quorlen {
namespace {

std::vector<BoxCollider*> running;

}  // namespace

void BoxCollider::Enabled() { running.push_back(this); }

void BoxCollider::Disabled() { std::erase(running, this); }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  const Ray unit{ray.origin, Normalized(ray.direction)};
  std::optional<RaycastHit> nearest;
  for (BoxCollider* collider : running) {
    if (!(layerMask >> collider->Owner().Layer() & 1)) continue;
    // The direction keeps the scale that it gets here, so distances along it stay those of the world.
    const Matrix4 toLocal = glm::inverse(collider->GetTransform().LocalToWorld());
    const Ray local{Vector3(toLocal * Vector4(unit.origin, 1)), Vector3(toLocal * Vector4(unit.direction, 0))};
    const std::optional<float> distance = Bounds{collider->center, collider->size}.Entry(local);
    if (distance && *distance <= (nearest ? nearest->distance : maxDistance)) {
      nearest = {collider, unit.GetPoint(*distance), *distance};
    }
  }
  return nearest;
}

}  // namespace quorlen
