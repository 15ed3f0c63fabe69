#pragma once

#include <optional>

#include "platform/base/maths.h"

namespace quorlen {

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A box along the axes.
struct Bounds {
  Vector3 center{0};
  Vector3 size{0};

  static Bounds Between(Vector3 min, Vector3 max) { return {(min + max) / 2.f, max - min}; }

  Vector3 Min() const { return center - size / 2.f; }
  Vector3 Max() const { return center + size / 2.f; }
  // The smallest box along the axes that holds the transformed one.
  Bounds Transformed(const Matrix4& matrix) const;
  // Where the ray enters, in lengths of its direction. None for a ray that misses or starts inside.
  std::optional<float> Entry(const Ray& ray) const;
};

}  // namespace quorlen
