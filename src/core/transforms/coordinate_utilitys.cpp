/*
 * Moves a transform along an arc, one step each frame.
 */
#include "core/transforms/coordinate_utilitys.h"

#include <numbers>

#include "platform/engine/clock.h"

namespace quorlen {

Routine CoordinateUtilitys::MoveAtParabolic(Ref<Transform> t, Vector3 target, float speed, float maxHeight) {
  constexpr float kCloseEnough = 0.1f;
  const Vector3 start = t->Position(), direction = Normalized(target - start);
  const float distance = glm::distance(start, target);
  for (Vector3 point = start; t && glm::distance(t->Position(), target) > kCloseEnough;) {
    point += direction * speed * Time::Delta();
    // Progress is measured on `point`, which keeps to the straight line, so the arc's height never
    // counts as distance: 5 of 10 units gives 0.5, and sin(π/2) lifts the transform to
    // `maxHeight`.
    const float progress = Clamp01(glm::distance(start, point) / distance);
    if (progress == 1) co_return t->SetPosition(target);
    t->SetPosition({point.x, std::sin(progress * std::numbers::pi_v<float>) * maxHeight, point.z});
    co_await NextFrame();
  }
}

}  // namespace quorlen
