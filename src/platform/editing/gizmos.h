#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"

namespace quorlen {

// Guides that are drawn over the editing view. They last until the next `Clear`.
class Gizmos : public Drawable {
 public:
  explicit Gizmos(const Camera& camera) : _camera(camera) {}

  void Clear();
  // These two are in the space of `matrix`.
  void DrawLine(Vector3 from, Vector3 to);
  void DrawSphere(Vector3 center, float radius);
  // At a point of the world, always the same size. The picture is the resource of that file name in "gizmos"; without
  // one the name itself is written, less its extension.
  void DrawIcon(Vector3 center, const std::string& file);

  Matrix4 matrix{1};
  Color color = kWhite;

 private:
  struct Icon {
    Vector3 center;
    std::string name;
  };

  void Submit(DrawQueue& queue) override;
  void SubmitLines(DrawQueue& queue);
  void SubmitIcon(DrawQueue& queue, const Icon& icon);

  const Camera& _camera;
  std::vector<Vertex> _lineEnds;
  std::vector<std::pair<Matrix4, Color>> _spheres;
  std::vector<Icon> _icons;
  std::map<std::string, Ref<Texture>> _pictures;
  Geometry _onScreen;
};

// A component that shows guides in the editing view, which asks it every frame while its object is active.
class IGizmoSource {
 public:
  virtual ~IGizmoSource() = default;

  virtual void DrawGizmos(Gizmos& gizmos) = 0;
};

}  // namespace quorlen
