#pragma once

#include <optional>
#include <vector>

#include "platform/render/draw_queue.h"
#include "platform/toolkit/canvas_group.h"
#include "platform/toolkit/graphic.h"
#include "platform/toolkit/mask.h"

namespace quorlen {

// What one canvas draws, in order, and the draw calls that this comes to. Each of its three steps (the order, the
// meshes, the batches) is done again only after a change. Geometry is in the root canvas's space.
class CanvasContents {
 public:
  struct Entry {
    Ref<Graphic> graphic;
    Canvas* nearestCanvas;
    CanvasGroup::Effect groups;
    int mask;  // the innermost around it, or -1
    Stencil stencil;
  };

  explicit CanvasContents(Canvas& canvas) : _canvas(canvas) {}

  void MarkOrderChanged() { _orderChanged = true; }
  void MarkMeshChanged() { _meshChanged = _batchesChanged = true; }
  void MarkLookChanged() { _batchesChanged = true; }

  // Back to front.
  const std::vector<Entry>& Entries();
  bool IsInsideMasks(const Entry& entry, Vector2 screenPoint, const Camera* camera) const;

  void RebuildMeshes();
  void Submit(DrawQueue& queue, const SortKey& key, const Matrix4& rootToWorld);

 private:
  struct MaskEntry {
    Ref<Mask> mask;
    int outer;
    Rect clip;
  };
  struct BatchKey {
    Ref<Material> material;
    Ref<Texture> texture;
    int mask;
    Stencil stencil;

    bool operator==(const BatchKey&) const = default;
  };
  struct Batch {
    BatchKey key;
    Rect bounds;
    Geometry geometry;
  };

  void Gather(const Transform& transform, Entry inherited);
  void RebuildBatches();
  Batch& BatchFor(const BatchKey& key, const Rect& bounds);

  Canvas& _canvas;
  std::vector<Entry> _entries;
  std::vector<MaskEntry> _masks;
  std::vector<Batch> _batches;  // those from `_batchCount` on are kept for their memory
  size_t _batchCount = 0;
  float _scaleFactor = 0;
  int _atlasVersion = 0;
  bool _orderChanged = true, _meshChanged = true, _batchesChanged = true, _rebuilding = false;
};

}  // namespace quorlen
