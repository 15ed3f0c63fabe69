#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/base/maths.h"

namespace quorlen {

// Matches a `Vector3` within a hundredth of this point.
MATCHER_P3(IsAt, x, y, z, "") {
  *result_listener << fmt::format("it is ({}, {}, {})", arg.x, arg.y, arg.z);
  return glm::distance(arg, Vector3(x, y, z)) < 0.01f;
}

}  // namespace quorlen
