#pragma once

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace quorlen {

class CoordinateUtilitys {
 public:
  // Carries `t` straight toward a world point at `speed` units a second of game time, at the height of a sine arc over
  // y = 0. It ends within 0.1 of the target, at the target once it has gone the full distance, or with `t`.
  static Routine MoveAtParabolic(Ref<Transform> t, Vector3 target, float speed, float maxHeight);
};

}  // namespace quorlen
