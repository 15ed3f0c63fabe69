/*
 * Replaces a mesh with four shifted, tinted copies of its triangles plus the originals, and
 * animates the tint. ModifyMesh asks ColorAt for each copied vertex's colour by its height in the
 * mesh. UpdateGradientColor rewrites the first two entries of the same colour list on fixed steps.
 */
#include "ui/widgets/out_line_gradient.h"

#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/engine/clock.h"

namespace quorlen {
namespace {

// Each effect on an object multiplies the mesh by five, so a stack of them must end somewhere.
constexpr size_t kMaxVertices = 1 << 20;

}  // namespace

Color OutLineGradient::ColorAt(float height) const {
  // The list must not be empty, or size() - 1 wraps; ModifyMesh checks that first. With three
  // stops, height 0.75 gives stop 1.5, halfway between colours 1 and 2.
  const float stop = Clamp01(height) * (BottomToTopColor.size() - 1);
  const size_t below = std::min<size_t>(ToInt(stop), BottomToTopColor.size() - 1);
  return Lerp(BottomToTopColor[below], BottomToTopColor[std::min(below + 1, BottomToTopColor.size() - 1)],
              stop - below);
}

void OutLineGradient::ModifyMesh(Geometry& mesh) {
  const size_t count = mesh.Indices().size();
  if (count == 0 || BottomToTopColor.empty()) return;
  if (5 * count > kMaxVertices) throw OverflowError(fmt::format("\"{}\" is too large to outline", Name()));

  // One vertex per index, copied out before the mesh's own vertices are cleared. The buffer is
  // shared by all instances.
  static std::vector<Vertex> triangles;
  triangles.clear();
  for (const uint32_t index : mesh.Indices()) triangles.push_back(mesh.Vertices()[index]);
  std::vector<Vertex>& vertices = mesh.EditVertices();
  vertices.clear();
  vertices.reserve(5 * count);

  for (const Vector2& direction : {Vector2(1, 1), Vector2(1, -1), Vector2(-1, 1), Vector2(-1, -1)}) {
    // The first vertex of the first copy counts toward the height of the later ones.
    float lowest = (vertices.empty() ? triangles : vertices).front().position.y, highest = lowest;
    for (const Vertex& vertex : triangles) {
      lowest = std::min(lowest, vertex.position.y);
      highest = std::max(highest, vertex.position.y);
    }
    for (Vertex vertex : triangles) {
      Color32 color = Color32::From(ColorAt(highest > lowest ? (vertex.position.y - lowest) / (highest - lowest) : 0));
      if (followAlpha) color.a = vertex.color.a;
      vertex.color = color;
      vertex.position += Vector3(EffectDistance * direction, 0);
      vertices.push_back(vertex);
    }
  }
  // Triangles draw in index order, so the originals go last to cover their outline.
  vertices.insert(vertices.end(), triangles.begin(), triangles.end());
  std::vector<uint32_t>& indices = mesh.EditIndices();
  indices.resize(vertices.size());
  std::iota(indices.begin(), indices.end(), 0);
}

void UpdateGradientColor::FixedUpdate() {
  if (tweenTime == 0 || updateColors.size() != 4 || !outLineGradient) return;
  std::vector<Color>& stops = outLineGradient->BottomToTopColor;
  if (stops.size() < 2) return;
  // With a tweenTime of 2, swing is 1 at second 1 and 0 at second 3.
  const auto swing = static_cast<float>((std::sin(Time::FixedNow() * std::numbers::pi / tweenTime) + 1) / 2);
  stops[0] = Lerp(updateColors[0], updateColors[1], swing);
  stops[1] = Lerp(updateColors[2], updateColors[3], swing);
  // Writing to the plain vector signals nothing by itself; this toggle follows each change.
  outLineGradient->SetEnabled(false);
  outLineGradient->SetEnabled(true);
}

}  // namespace quorlen
