#pragma once

#include <glm/common.hpp>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Space is left-handed: x right, y up, z forward. Angles are degrees.
namespace quorlen {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  bool operator==(const Color&) const = default;
  friend Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
  friend Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
  friend Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  friend Color operator*(Color p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }
  friend Color operator/(Color p, float k) { return {p.r / k, p.g / k, p.b / k, p.a / k}; }
};

inline constexpr Color kWhite{1, 1, 1, 1};

// (x, y) is the corner with the lowest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// NaN gives `low`.
inline float Clamp(float value, float low, float high) { return value > low ? (value < high ? value : high) : low; }
inline float Clamp01(float value) { return Clamp(value, 0, 1); }

template <class T>
T LerpUnclamped(const T& from, const T& to, float t) {
  return from + (to - from) * t;
}
template <class T>
T Lerp(const T& from, const T& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

// Zero for a vector too short to have a direction.
template <class Vector>
Vector Normalized(const Vector& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vector(0);
}

// Truncates toward zero. Unlike a cast it is defined for every value: it stops at the ends of the range, and NaN is 0.
int ToInt(double value);

// Applied z, then x, then y. `ToEuler` gives each angle in [0, 360).
Quaternion FromEuler(Vector3 degrees);
Vector3 ToEuler(Quaternion rotation);
// The rotation that turns +z to `forward`; the identity for a zero vector.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
// The shortest way round; `t` is not clamped.
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Matrix4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale);

}  // namespace quorlen
