/*
 * Records where the object has been and rebuilds the line from it every frame, newest place first.
 */
#include "platform/particles/trail_renderer.h"

#include <ranges>

#include "platform/engine/clock.h"
#include "platform/engine/scene_object.h"

namespace quorlen {

void TrailRenderer::Clear() {
  _points.clear();
  positions.clear();
}

void TrailRenderer::LateUpdate() {
  const Vector3 here = GetTransform().Position();
  std::erase_if(_points, [this](const Point& point) { return Time::HasReached(Time::Now(), point.time + time); });
  if (_points.empty() || glm::distance(_points.back().place, here) > minVertexDistance) {
    // Leaves one position free for the object's own place, which is added below when it has moved
    // off the newest point.
    if (std::ssize(_points) == kMaxPositions - 1) _points.erase(_points.begin());
    _points.push_back({here, Time::Now()});
  }

  positions.clear();
  if (_points.back().place != here) positions.push_back(here);
  for (const Point& point : std::views::reverse(_points)) positions.push_back(point.place);
}

}  // namespace quorlen
