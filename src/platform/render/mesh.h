#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/bounds.h"
#include "platform/engine/asset.h"
#include "platform/render/bitmap.h"
#include "platform/render/gpu_handle.h"

namespace quorlen {

struct Vertex {
  Vector3 position{0};
  Color32 color;
  Vector2 uv{0};
  Vector3 normal{0, 0, -1};
};

// Triangles, clockwise from their front. The graphics card gets them again only after an edit, and clearing keeps the
// memory.
class Geometry {
 public:
  const std::vector<Vertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  std::vector<Vertex>& EditVertices() { return _stale = true, _vertices; }
  std::vector<uint32_t>& EditIndices() { return _stale = true, _indices; }

  void Clear();
  // The corners go round it.
  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  // In the x-y plane.
  void AddRect(Rect rect, Rect uv, Color32 color = {});
  Bounds ComputeBounds() const;

 private:
  friend class Gpu;

  std::vector<Vertex> _vertices;
  std::vector<uint32_t> _indices;
  bool _stale = true;
  GpuHandle _layout{GpuHandle::Kind::VertexArray};
  GpuHandle _vertexBuffer{GpuHandle::Kind::Buffer};
  GpuHandle _indexBuffer{GpuHandle::Kind::Buffer};
};

// Each fills the unit cube around the origin, or a square of it: a quad faces -z and a plane faces up.
enum class Shape { Cube, Sphere, Cylinder, Cone, Quad, Plane };

// Geometry that renderers share.
class Mesh : public Asset {
 public:
  explicit Mesh(Geometry geometry) : _geometry(std::move(geometry)), _bounds(_geometry.ComputeBounds()) {}

  static Mesh& Of(Shape shape);

  Geometry& GetGeometry() { return _geometry; }
  const Bounds& GetBounds() const { return _bounds; }

 private:
  Geometry _geometry;
  Bounds _bounds;
};

}  // namespace quorlen
