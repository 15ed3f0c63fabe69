#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/toolkit/canvas.h"

namespace quorlen {

// Something that a canvas draws in a rectangle. An object shows one: its first that is enabled.
class Graphic : public UIBehaviour {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { SetLook(_color, color); }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { SetColor({_color.r, _color.g, _color.b, alpha}); }
  // Multiplies its colours without a new mesh. Controls show their state with it.
  void SetTint(Color tint);
  // None draws with "UI/Default".
  Ref<Material> GetMaterial() const { return _material; }
  void SetMaterial(Ref<Material> material) { SetLook(_material, material); }
  // None is white.
  virtual Ref<Texture> MainTexture() const { return nullptr; }

  Canvas* GetCanvas() const { return Canvas::Of(GetTransform()); }
  // As it was last built, in its own space.
  const Geometry& GetMesh() const { return _mesh; }
  // Has the mesh built again before it is next drawn.
  void SetVerticesDirty();
  // How many meshes all graphics have built.
  static int64_t RebuildCount();

  // Whether the pointer can hit it.
  bool raycastTarget = true;

 protected:
  // Adds its triangles to an empty mesh.
  virtual void Populate(Geometry& mesh) = 0;
  // Whether its origin is drawn on a whole pixel.
  virtual bool SnapsToPixels() const { return false; }

  // Set a field that the mesh depends on, and one that its preferred size depends on too.
  template <class T>
  void SetLook(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetVerticesDirty();
  }
  template <class T>
  void SetContent(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ContentChanged();
  }
  virtual void ContentChanged();

  void Enabled() override { Regroup(); }
  void Disabled() override { Regroup(); }
  void ParentChanged() override { Regroup(); }
  void RectChanged() override { SetVerticesDirty(); }
  void Moved() override;

 private:
  friend class CanvasContents;

  void Regroup();
  void JoinCanvas(Canvas& canvas);
  void RebuildMesh();
  void Place(const Matrix4& worldToRoot, Vector2 screenCorner, float pixelsPerUnit);

  Color _color = kWhite, _tint = kWhite;
  Ref<Material> _material;
  Ref<Canvas> _drawnBy;
  Geometry _mesh;
  Ref<Texture> _texture;        // that `_mesh` was built for
  std::vector<Vertex> _placed;  // its vertices in the root canvas's space
  Rect _bounds;                 // of those
  bool _meshChanged = true, _moved = true;
};

// Rewrites the mesh of the graphic on its object whenever that is built, in component order.
class MeshEffect : public UIBehaviour {
 public:
  virtual void ModifyMesh(Geometry& mesh) = 0;

 protected:
  void Enabled() override { SetVerticesDirty(); }
  void Disabled() override { SetVerticesDirty(); }
  void SetVerticesDirty();
};

}  // namespace quorlen
