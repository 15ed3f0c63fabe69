/*
 * Builds the quads that renderers draw and makes the built-in shapes out of them. `Build` forms a
 * shape from flat faces or from bands turned about the y axis, and both end in
 * `Geometry::AddQuad`, which appends four vertices and two triangles. `Mesh::Of` builds a shape
 * when it is first asked for and shares it from then on. Corners have to reach `AddQuad` clockwise
 * as seen from the front.
 */
#include "platform/render/mesh.h"

#include <numbers>

namespace quorlen {
namespace {

constexpr int kSegments = 24;
constexpr float kPi = std::numbers::pi_v<float>;

// A unit square seen from `normal`, with `up` at its top.
void AddFace(Geometry& geometry, Vector3 center, Vector3 normal, Vector3 up) {
  // A normal of -z with an up of +y gives +x, which makes the corners below run clockwise from the
  // front. The two must not be parallel, or the face has no width.
  const Vector3 right = glm::cross(normal, up);
  const auto corner = [&](float u, float v) {
    return Vertex{center + right * (u - 0.5f) + up * (v - 0.5f), {}, {u, v}, normal};
  };
  geometry.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
}

// A point of an outline that is turned about the y axis: x is the distance from the axis.
struct Ring {
  Vector2 point, normal;
};

void AddBand(Geometry& geometry, Ring lower, Ring upper) {
  const auto at = [](Ring ring, int segment) {
    const float u = static_cast<float>(segment) / kSegments;
    const auto turn = [&](Vector2 v) { return Vector3(v.x * std::cos(2 * kPi * u), v.y, v.x * std::sin(2 * kPi * u)); };
    return Vertex{turn(ring.point), {}, {u, ring.point.y + 0.5f}, turn(ring.normal)};
  };
  // The last segment ends at u = 1, in the same place as u = 0 but with vertices of its own, so
  // the texture does not run backwards across the seam.
  for (int i = 0; i < kSegments; ++i) geometry.AddQuad(at(lower, i), at(upper, i), at(upper, i + 1), at(lower, i + 1));
}

void AddStraightBand(Geometry& geometry, Vector2 lower, Vector2 upper) {
  // The outline's direction turned clockwise by a right angle. Outlines therefore start at the
  // bottom and end at the top: a cylinder's side runs along (0, 1) and gets the outward normal (1,
  // 0).
  const Vector2 normal = glm::normalize(Vector2(upper.y - lower.y, lower.x - upper.x));
  AddBand(geometry, {lower, normal}, {upper, normal});
}

Ring SphereRing(int index) {
  // Index 0 is the bottom pole, 6 the equator and 12 the top pole.
  const float angle = 2 * kPi * index / kSegments;
  const Vector2 normal(std::sin(angle), -std::cos(angle));
  return {normal / 2.f, normal};
}

Geometry Build(Shape shape) {
  constexpr Vector3 kRight(1, 0, 0), kUp(0, 1, 0), kForward(0, 0, 1);
  Geometry geometry;
  switch (shape) {
    case Shape::Cube:
      for (const Vector3& side : {kRight, -kRight, kForward, -kForward}) AddFace(geometry, side / 2.f, side, kUp);
      for (const Vector3& side : {kUp, -kUp}) AddFace(geometry, side / 2.f, side, kForward);
      break;
    case Shape::Sphere:
      for (int ring = 0; ring < kSegments / 2; ++ring) AddBand(geometry, SphereRing(ring), SphereRing(ring + 1));
      break;
    case Shape::Cylinder:
      AddStraightBand(geometry, {0, -0.5f}, {0.5f, -0.5f});
      AddStraightBand(geometry, {0.5f, -0.5f}, {0.5f, 0.5f});
      AddStraightBand(geometry, {0.5f, 0.5f}, {0, 0.5f});
      break;
    case Shape::Cone:
      AddStraightBand(geometry, {0, -0.5f}, {0.5f, -0.5f});
      AddStraightBand(geometry, {0.5f, -0.5f}, {0, 0.5f});
      break;
    case Shape::Quad:
      AddFace(geometry, {}, -kForward, kUp);
      break;
    case Shape::Plane:
      AddFace(geometry, {}, kUp, kForward);
      break;
  }
  return geometry;
}

}  // namespace

void Geometry::Clear() {
  EditVertices().clear();
  _indices.clear();
}

void Geometry::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  // Read before the insertion: with 4 vertices there already, the triangles are 4, 5, 6 and 6, 7,
  // 4.
  const auto first = static_cast<uint32_t>(_vertices.size());
  EditVertices().insert(_vertices.end(), {a, b, c, d});
  _indices.insert(_indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void Geometry::AddRect(Rect rect, Rect uv, Color32 color) {
  const auto corner = [&](Vector2 share) {
    return Vertex{Vector3(rect.Min() + rect.Size() * share, 0), color, uv.Min() + uv.Size() * share};
  };
  AddQuad(corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0}));
}

Bounds Geometry::ComputeBounds() const {
  if (_vertices.empty()) return {};
  // Starting from zero instead would stretch the box to the origin.
  Vector3 min = _vertices.front().position, max = min;
  for (const Vertex& vertex : _vertices) {
    min = glm::min(min, vertex.position);
    max = glm::max(max, vertex.position);
  }
  return Bounds::Between(min, max);
}

Mesh& Mesh::Of(Shape shape) {
  // Sized by the last enumerator, so a shape added after `Plane` has to take its place here.
  static Ref<Mesh> meshes[static_cast<int>(Shape::Plane) + 1];
  Ref<Mesh>& mesh = meshes[static_cast<int>(shape)];
  if (!mesh) mesh = Create<Mesh>(Build(shape));
  return *mesh;
}

}  // namespace quorlen
