/*
 * Measures, smooths and converts values for a guide, keeping corners and velocity in static
 * variables between calls.
 */
#include "ui/widgets/guides.h"

#include <cmath>

#include "platform/engine/clock.h"
#include "platform/toolkit/scroll_view.h"

namespace quorlen {

// The reference is to the shared array, so the next call overwrites it.
std::array<Vector3, 4>& NoviceGuide::GetWorldCorners(const Image& target) {
  return corners = target.GetRectTransform().WorldCorners();
}

float NoviceGuide::GetSmoothDamp(float current, float diameter, float zValue) {
  // An infinite or NaN velocity would otherwise carry into later steps.
  if (!std::isfinite(yVelocitys)) yVelocitys = 0;
  return SmoothDamp(current, diameter, yVelocitys, zValue, Time::Delta());
}

Vector3 NoviceGuide::ScreenPointToLocalPointInRectangle(const RectTransform& canvas, Vector3 world,
                                                        const Camera* camera) {
  return {canvas.ScreenToLocal(world, camera).value_or(Vector2(0)), 0};
}

}  // namespace quorlen
