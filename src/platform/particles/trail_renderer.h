#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace quorlen {

// A line through the places where its object has lately been. It starts at the object.
class TrailRenderer : public LineRenderer {
 public:
  TrailRenderer() { Clear(); }

  void Clear();

  float time = 1;  // how long a point lasts, in game time
  float minVertexDistance = 0.1f;

 private:
  struct Point {
    Vector3 place;
    double time;
  };

  void LateUpdate() override;

  std::vector<Point> _points;  // oldest first
};

}  // namespace quorlen
