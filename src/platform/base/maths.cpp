/*
 * Converts between Euler angles and quaternions, builds rotations and matrices, and turns doubles
 * into ints. `FromEuler` and `ToEuler` must keep the same turn order, as `ToEuler` reads its
 * angles from the matrix cells that this order gives.
 */
#include "platform/base/maths.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorlen {

int ToInt(double value) {
  // Both limits are exact as doubles, so the cast stays in range: 3e9 gives 2147483647.
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

Quaternion FromEuler(Vector3 degrees) {
  const Vector3 angles = glm::radians(degrees);
  return glm::angleAxis(angles.y, Vector3(0, 1, 0)) * glm::angleAxis(angles.x, Vector3(1, 0, 0)) *
         glm::angleAxis(angles.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(Quaternion rotation) {
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
  // `m[2]` is (sin y cos x, -sin x, cos y cos x), so `level` is |cos x| and x stays within -90 to
  // 90.
  const double level = std::hypot(m[2][0], m[2][2]);
  glm::dvec3 angles(std::atan2(-m[2][1], level), 0, 0);
  if (level > 1e-6) {
    angles.y = std::atan2(m[2][0], m[2][2]);
    angles.z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, y and z turn about the same axis.
    angles.y = std::atan2(-m[0][2], m[0][0]);
  }
  Vector3 degrees = glm::degrees(angles);
  // -90 becomes 270, but rounding noise such as -0.00005 becomes 0, not just under 360.
  for (int i = 0; i < 3; ++i) degrees[i] = degrees[i] < -1e-4f ? degrees[i] + 360 : std::max(0.f, degrees[i]);
  return degrees;
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 z = Normalized(forward);
  if (z == Vector3(0)) return {};
  Vector3 x = Normalized(glm::cross(up, z));
  // `up` is zero or parallel to `forward`, so a world axis that is not close to `forward` gives
  // the side.
  if (x == Vector3(0)) x = Normalized(std::abs(z.x) < 0.9f ? Vector3(1, 0, 0) - z * z.x : glm::cross({0, 1, 0}, z));
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) { return glm::normalize(glm::slerp(from, to, t)); }

Matrix4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4 matrix = glm::mat4_cast(rotation);
  for (int i = 0; i < 3; ++i) matrix[i] *= scale[i];
  matrix[3] = Vector4(position, 1);
  return matrix;
}

}  // namespace quorlen
