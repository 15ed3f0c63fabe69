/*
 * Turns a canvas's branch into draw calls in three lazy steps. `Gather` walks the hierarchy into a
 * flat list of entries, `RebuildMeshes` has changed graphics make their meshes, and
 * `RebuildBatches` merges the placed meshes into shared geometry that `Submit` queues. A new order
 * marks the later steps too, while a change of look redoes the batches alone. Entries and batch
 * keys name masks by their index in `_masks`, so they are valid only together with that list.
 */
#include "platform/toolkit/canvas_contents.h"

#include <glm/matrix.hpp>

#include "platform/render/font.h"

namespace quorlen {
namespace {

// How many batches a graphic may be moved back over to join one of its kind.
constexpr size_t kBatchReach = 8;

}  // namespace

const std::vector<CanvasContents::Entry>& CanvasContents::Entries() {
  // During a mesh rebuild the mark stays set and the old list is returned; the first call
  // afterwards gathers anew.
  if (!_rebuilding && std::exchange(_orderChanged, false)) {
    _entries.clear();
    _masks.clear();
    const Transform& top = _canvas.GetTransform();
    Gather(top, {nullptr, &_canvas, top.Parent() ? CanvasGroup::EffectAt(*top.Parent()) : CanvasGroup::Effect(), -1});
    MarkMeshChanged();
  }
  return _entries;
}

// `inherited` is a copy, so what this object adds reaches its children but not its siblings.
void CanvasContents::Gather(const Transform& transform, Entry inherited) {
  if (!transform.Owner().IsActiveInHierarchy()) return;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  for (Component* component : transform.Owner().Components()) {
    auto* part = dynamic_cast<UIBehaviour*>(component);
    if (!part) continue;
    if (auto* canvas = dynamic_cast<Canvas*>(part); canvas && canvas != &_canvas) {
      // An overriding canvas draws this branch itself, and a disabled one hides it.
      if (canvas->OverridesSorting() || !canvas->IsActiveAndEnabled()) return;
      inherited.nearestCanvas = canvas;
    }
    if (!part->IsActiveAndEnabled()) continue;
    if (const auto* group = dynamic_cast<CanvasGroup*>(part)) inherited.groups = group->AppliedTo(inherited.groups);
    if (!graphic) graphic = dynamic_cast<Graphic*>(part);
    if (!mask) mask = dynamic_cast<Mask*>(part);
  }

  Entry own = inherited;
  own.graphic = graphic;
  // A mask at depth 0 pushes at 0, its children are drawn at 1, and the entry after them pops at
  // 1. At 255 the depth has no room to grow, and the mask clips by its rectangle alone.
  const bool usesStencil = mask && graphic && own.stencil.depth < UINT8_MAX;
  if (usesStencil) own.stencil = {inherited.stencil.depth++, Stencil::Op::Push, mask->ShowsMaskGraphic()};
  if (graphic) {
    graphic->JoinCanvas(_canvas);
    _entries.push_back(own);
  }
  if (mask) {
    mask->_drawnBy = _canvas;
    // The new index goes to the children and the old one becomes `outer`, so an outer mask always
    // stands before the masks inside it.
    _masks.push_back({mask, std::exchange(inherited.mask, static_cast<int>(_masks.size()))});
  }
  for (const Transform* child : transform.Children()) Gather(*child, inherited);
  if (usesStencil) {
    own.stencil = {inherited.stencil.depth, Stencil::Op::Pop, false};
    _entries.push_back(own);
  }
}

bool CanvasContents::IsInsideMasks(const Entry& entry, Vector2 screenPoint, const Camera* camera) const {
  for (int at = entry.mask; at >= 0; at = _masks[at].outer) {
    const Mask* mask = _masks[at].mask.Get();
    if (mask && !mask->GetRectTransform().ContainsScreenPoint(screenPoint, camera)) return false;
  }
  return true;
}

void CanvasContents::RebuildMeshes() {
  if (_rebuilding) return;
  Entries();
  const bool rescaled = std::exchange(_scaleFactor, _canvas.ScaleFactor()) != _canvas.ScaleFactor();
  const bool glyphsVoid = std::exchange(_atlasVersion, Font::AtlasVersion()) != Font::AtlasVersion();
  if (rescaled || glyphsVoid) MarkMeshChanged();
  if (!std::exchange(_meshChanged, false)) return;
  // A sprite's request for its atlas runs scripts, which must not change the list under this walk.
  _rebuilding = true;
  for (const Entry& entry : _entries) {
    Graphic* graphic = entry.graphic.Get();
    // A failing graphic is logged, so the rest still get their meshes and `_rebuilding` is reset.
    if (graphic && (graphic->_meshChanged || rescaled || glyphsVoid)) LogErrors([&] { graphic->RebuildMesh(); });
  }
  _rebuilding = false;
}

void CanvasContents::RebuildBatches() {
  const RectTransform& root = _canvas.Root().GetRectTransform();
  const Matrix4 worldToRoot = glm::inverse(root.LocalToWorld());
  for (MaskEntry& entry : _masks) {
    if (!entry.mask) continue;
    const RectTransform& rect = entry.mask->GetRectTransform();
    rect.LocalToWorld();  // so that its next move is reported
    entry.clip = rect.BoundsIn(root);
    if (entry.outer < 0) continue;
    // Already cut by the masks around it, as it comes earlier in the list.
    const Rect& outer = _masks[entry.outer].clip;
    const Vector2 min = glm::max(entry.clip.Min(), outer.Min());
    // Without the outer `max`, clips that don't meet would turn inside out: 0 to 100 within 150 to
    // 200 gives 150 to 150.
    entry.clip = RectBetween(min, glm::max(min, glm::min(entry.clip.Max(), outer.Max())));
  }

  _batchCount = 0;
  for (const Entry& entry : _entries) {
    Graphic* graphic = entry.graphic.Get();
    if (!graphic) continue;
    graphic->Place(worldToRoot, root.GetRect().Min(), _scaleFactor);
    Color tint = graphic->_tint;
    tint.a *= entry.groups.alpha;
    // A transparent graphic still counts when it pushes or pops, since its shape makes the mask.
    if (graphic->_placed.empty() || (entry.stencil.op == Stencil::Op::Keep && !(tint.a > 0))) continue;
    // The push and pop entries of a mask share their graphic and outer mask, so both are left out
    // or neither.
    if (entry.mask >= 0 && !Overlap(_masks[entry.mask].clip, graphic->_bounds)) continue;

    Geometry& geometry =
        BatchFor({graphic->_material, graphic->_texture, entry.mask, entry.stencil}, graphic->_bounds).geometry;
    std::vector<Vertex>& vertices = geometry.EditVertices();
    const size_t first = vertices.size();
    vertices.insert(vertices.end(), graphic->_placed.begin(), graphic->_placed.end());
    for (size_t i = first; i < vertices.size() && tint != kWhite; ++i) {
      vertices[i].color = Color32::From(vertices[i].color.ToColor() * tint);
    }
    std::vector<uint32_t>& indices = geometry.EditIndices();
    // Indices count from the graphic's own first vertex: with 4 vertices already there, 2 becomes
    // 6.
    for (const uint32_t index : graphic->_mesh.Indices()) indices.push_back(static_cast<uint32_t>(first + index));
  }
  // Clears keys left from a longer list, so that they don't keep materials and textures
  // referenced.
  for (size_t i = _batchCount; i < _batches.size(); ++i) _batches[i].key = {};
}

// A graphic joins an earlier batch of its kind unless something that is drawn in between overlaps it.
CanvasContents::Batch& CanvasContents::BatchFor(const BatchKey& key, const Rect& bounds) {
  for (size_t back = 1; back <= std::min(_batchCount, kBatchReach) && key.stencil.op == Stencil::Op::Keep; ++back) {
    Batch& batch = _batches[_batchCount - back];
    if (batch.key == key) {
      batch.bounds =
          RectBetween(glm::min(batch.bounds.Min(), bounds.Min()), glm::max(batch.bounds.Max(), bounds.Max()));
      return batch;
    }
    // Moving back past a push or pop would change the stencil that the graphic is tested against.
    if (batch.key.stencil.op != Stencil::Op::Keep || Overlap(batch.bounds, bounds)) break;
  }
  if (_batchCount == _batches.size()) _batches.emplace_back();
  Batch& batch = _batches[_batchCount++];
  batch.key = key;
  batch.bounds = bounds;
  batch.geometry.Clear();
  return batch;
}

void CanvasContents::Submit(DrawQueue& queue, const SortKey& key, const Matrix4& rootToWorld) {
  // Comes first, because a new order sets the mark that is tested next.
  Entries();
  if (std::exchange(_batchesChanged, false)) RebuildBatches();
  for (size_t i = 0; i < _batchCount; ++i) {
    Batch& batch = _batches[i];
    const Material* material = batch.key.material.Get();
    queue.Add(key, {.geometry = &batch.geometry,
                    .material = material ? material : &Material::DefaultFor("UI/Default"),
                    .model = rootToWorld,
                    .texture = batch.key.texture.Get(),
                    .clip = batch.key.mask < 0 ? std::nullopt : std::optional(_masks[batch.key.mask].clip),
                    .stencil = batch.key.stencil});
  }
}

}  // namespace quorlen
