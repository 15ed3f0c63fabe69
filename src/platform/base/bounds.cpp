/*
 * Transforms boxes and finds where a ray enters one, axis by axis.
 */
#include "platform/base/bounds.h"

#include <algorithm>
#include <limits>

namespace quorlen {

Bounds Bounds::Transformed(const Matrix4& matrix) const {
  Bounds result{Vector3(matrix * Vector4(center, 1))};
  // Adds up how far each edge reaches along the axes: a size of (2, 4, 6) turned 90 degrees about
  // z becomes (4, 2, 6).
  for (int axis = 0; axis < 3; ++axis) result.size += glm::abs(Vector3(matrix[axis]) * size[axis]);
  return result;
}

std::optional<float> Bounds::Entry(const Ray& ray) const {
  float enter = -std::numeric_limits<float>::infinity(), leave = -enter;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = std::abs(size[axis]) / 2, offset = center[axis] - ray.origin[axis];
    // A parallel ray never crosses this pair of faces: it lies between them or misses.
    if (ray.direction[axis] == 0) {
      if (!(std::abs(offset) <= half)) return std::nullopt;
      continue;
    }
    const float first = (offset - half) / ray.direction[axis], second = (offset + half) / ray.direction[axis];
    if (std::isnan(first) || std::isnan(second)) return std::nullopt;
    enter = std::max(enter, std::min(first, second));
    leave = std::min(leave, std::max(first, second));
  }
  // The last entry must precede the first exit. A start inside makes `enter` negative.
  return enter >= 0 && enter <= leave ? std::optional(enter) : std::nullopt;
}

}  // namespace quorlen
