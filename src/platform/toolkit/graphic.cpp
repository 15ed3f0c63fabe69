/*
 * Keeps a graphic's mesh, and a copy placed in the root canvas's space, ready for drawing. Changes
 * only raise flags and notify the contents of the canvas in `_drawnBy`; the work is done later by
 * RebuildMesh and then Place. That order matters, because a rebuild sets `_moved` and Place
 * returns at once without it.
 */
#include "platform/toolkit/graphic.h"

#include <cmath>

#include "platform/toolkit/canvas_contents.h"
#include "platform/toolkit/layout.h"

namespace quorlen {
namespace {

int64_t rebuildCount = 0;

}  // namespace

int64_t Graphic::RebuildCount() { return rebuildCount; }

void Graphic::SetTint(Color tint) {
  if (std::exchange(_tint, tint) != tint && _drawnBy) _drawnBy->_contents->MarkLookChanged();
}

void Graphic::SetVerticesDirty() {
  _meshChanged = true;
  if (_drawnBy) _drawnBy->_contents->MarkMeshChanged();
}

void Graphic::ContentChanged() {
  SetVerticesDirty();
  if (IsActiveAndEnabled()) Layout::MarkDirty(GetRectTransform());
}

void Graphic::Moved() {
  _moved = true;
  if (_drawnBy) _drawnBy->_contents->MarkLookChanged();
}

void Graphic::Regroup() {
  // Leaving the old canvas first makes it redo its order, and the empty `_drawnBy` lets JoinCanvas
  // accept even the same canvas again.
  if (const Ref<Canvas> old = std::exchange(_drawnBy, nullptr)) old->_contents->MarkOrderChanged();
  _meshChanged = true;
  if (IsActiveAndEnabled()) Canvas::MarkContentsChanged(GetTransform());
  if (IsAttached()) Layout::MarkDirty(GetRectTransform());
}

void Graphic::JoinCanvas(Canvas& canvas) {
  if (_drawnBy.Get() == &canvas) return;
  _drawnBy = canvas;
  _meshChanged = true;
}

void Graphic::RebuildMesh() {
  ++rebuildCount;
  _meshChanged = false;
  _moved = true;
  _mesh.Clear();
  _texture = MainTexture();
  Populate(_mesh);
  Owner().ForEachComponent<MeshEffect>([&](MeshEffect& effect) {
    if (effect.IsActiveAndEnabled()) effect.ModifyMesh(_mesh);
  });
}

void Graphic::Place(const Matrix4& worldToRoot, Vector2 screenCorner, float pixelsPerUnit) {
  if (!std::exchange(_moved, false)) return;
  Matrix4 toRoot = worldToRoot * GetTransform().LocalToWorld();
  if (SnapsToPixels()) {
    // Rounds the origin to a whole pixel: at 2 pixels per unit, an offset of 3.3 units is 6.6
    // pixels, floor(7.11) gives 7, and the origin lands at 3.5 units.
    const Vector2 pixel = glm::floor((Vector2(toRoot[3]) - screenCorner) * pixelsPerUnit + 0.51f);
    toRoot[3] = Vector4(screenCorner + pixel / pixelsPerUnit, toRoot[3].z, 1);
  }
  _placed = _mesh.Vertices();
  Vector2 min(INFINITY), max(-INFINITY);
  for (Vertex& vertex : _placed) {
    vertex.position = Vector3(toRoot * Vector4(vertex.position, 1));
    min = glm::min(min, Vector2(vertex.position));
    max = glm::max(max, Vector2(vertex.position));
  }
  _bounds = RectBetween(min, max);
}

void MeshEffect::SetVerticesDirty() {
  Owner().ForEachComponent<Graphic>([](Graphic& graphic) { graphic.SetVerticesDirty(); });
}

}  // namespace quorlen
