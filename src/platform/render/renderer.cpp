/*
 * Turns renderers into draw items. `Submit` drops cameras that do not see the object's layer,
 * `Draw` prepares the geometry of its kind, and `Enqueue` adds it once per material under the
 * renderer's sort key. Mesh renderers share one geometry per shape, while sprites and lines keep
 * their own and refill it. Materials sit in `_materials`, and `_copies` remembers which of them
 * this renderer cloned for itself.
 */
#include "platform/render/renderer.h"

#include <fmt/core.h>

#include <algorithm>

namespace quorlen {
namespace {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw OutOfRangeError(fmt::format("the line has no point {}", index));
}

}  // namespace

// The material list goes first because it holds a reference to each copy in use. After that, a
// count of 1 means that `_copies` is the last holder.
Renderer::~Renderer() {
  // A copy of this renderer may have taken one over.
  _materials.clear();
  for (const Ref<Material>& copy : _copies) {
    if (copy && copy->RefCount() == 1) copy->DestroyImmediate();
  }
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
  if (_materials.empty()) _materials.emplace_back();
  _materials.front() = std::move(material);
}

std::vector<Ref<Material>> Renderer::OwnMaterials() {
  if (_materials.empty()) _materials.emplace_back();
  // Forgets copies that a setter has since replaced. Of the slots, those that already hold a copy
  // stay and the others are cloned: the same shared material in two slots becomes two separate
  // copies, and an empty slot gets a copy of the default.
  std::erase_if(_copies, [&](const auto& copy) { return std::ranges::count(_materials, copy) == 0; });
  for (Ref<Material>& material : _materials) {
    if (material && std::ranges::count(_copies, material) > 0) continue;
    material = (material ? *material : Material::DefaultFor(_defaultShader)).Clone();
    _copies.push_back(material);
  }
  return _materials;
}

void Renderer::Enqueue(DrawQueue& queue, DrawItem item) {
  const SortKey key{sortingLayer, sortingOrder, GetTransform().Position()};
  // Runs once even without materials, so that the default material draws the item. An empty slot
  // falls back to it too.
  for (size_t index = 0; index < std::max<size_t>(_materials.size(), 1); ++index) {
    item.material = index < _materials.size() ? _materials[index].Get() : nullptr;
    if (!item.material) item.material = &Material::DefaultFor(_defaultShader);
    queue.Add(key, item);
  }
}

void Renderer::Submit(DrawQueue& queue) {
  const Camera* camera = queue.GetCamera();
  if (camera && camera->Sees(Owner().Layer())) Draw(queue, *camera);
}

Bounds MeshRenderer::GetBounds() { return Mesh::Of(shape).GetBounds().Transformed(GetTransform().LocalToWorld()); }

void MeshRenderer::Draw(DrawQueue& queue, const Camera&) {
  Enqueue(queue, {.geometry = &Mesh::Of(shape).GetGeometry(), .model = GetTransform().LocalToWorld(), .tint = color});
}

Rect SpriteRenderer::LocalRect() const {
  if (!sprite) return {};
  // Binding to an atlas calls out, and that may change the field.
  Sprite& shown = *sprite;
  // For 200 by 100 pixels at 100 per unit with a central pivot, the size is (2, 1) and the corner
  // (-1, -0.5).
  const Vector2 size = shown.GetRect().Size() / shown.PixelsPerUnit(), corner = -size * shown.Pivot();
  return {corner.x, corner.y, size.x, size.y};
}

Bounds SpriteRenderer::GetBounds() {
  const Rect rect = LocalRect();
  return Bounds{{rect.Center(), 0}, {rect.Size(), 0}}.Transformed(GetTransform().LocalToWorld());
}

void SpriteRenderer::Draw(DrawQueue& queue, const Camera&) {
  Texture* texture = sprite ? sprite->GetTexture().Get() : nullptr;
  if (!texture) return;
  const Rect rect = LocalRect(), uv = sprite->Uv();
  // Movement and tint travel in the item, so only a new rectangle or new texture coordinates cost
  // a rebuild.
  if (rect != _drawnRect || uv != _drawnUv) {
    _quad.Clear();
    _quad.AddRect(_drawnRect = rect, _drawnUv = uv);
  }
  Enqueue(queue, {.geometry = &_quad, .model = GetTransform().LocalToWorld(), .texture = texture, .tint = color});
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0 || count > kMaxPositions) throw OutOfRangeError(fmt::format("a line cannot have {} points", count));
  positions.resize(count);
}

Vector3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index, PositionCount());
  return positions[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  CheckIndex(index, PositionCount());
  positions[index] = position;
}

Vector3 LineRenderer::WorldPoint(size_t index) const {
  return useWorldSpace ? positions[index] : GetTransform().TransformPoint(positions[index]);
}

Bounds LineRenderer::GetBounds() {
  if (positions.empty()) return Renderer::GetBounds();
  Vector3 min = WorldPoint(0), max = min;
  for (size_t index = 1; index < positions.size(); ++index) {
    min = glm::min(min, WorldPoint(index));
    max = glm::max(max, WorldPoint(index));
  }
  return Bounds::Between(min, max);
}

void LineRenderer::Draw(DrawQueue& queue, const Camera& camera) {
  if (positions.size() < 2) return;
  const size_t last = positions.size() - 1;
  const auto edge = [&](size_t index, float side) {
    const Vector3 point = WorldPoint(index);
    // Runs from the point before to the point after, which gives both quads at a bend the same
    // edge. The ends use themselves for the missing neighbour, and subtracting the comparison
    // keeps index 0 from wrapping round.
    const Vector3 along = WorldPoint(std::min(index + 1, last)) - WorldPoint(index - (index > 0));
    const Vector3 sight =
        camera.orthographic ? camera.GetTransform().Forward() : point - camera.GetTransform().Position();
    // Counts points, not distance: with three points and widths of 0.1 and 0.3, the middle one is
    // 0.2 wide wherever it lies. `last` is at least 1 here.
    const float t = static_cast<float>(index) / last;
    const Vector3 across = Normalized(glm::cross(sight, along)) * Lerp(startWidth, endWidth, t);
    return Vertex{point + across * (side - 0.5f), Color32::From(Lerp(startColor, endColor, t)), {t, side}, -sight};
  };
  _band.Clear();
  for (size_t i = 0; i < last; ++i) _band.AddQuad(edge(i, 0), edge(i, 1), edge(i + 1, 1), edge(i + 1, 0));
  // No model is given, since the points are in the world already.
  Enqueue(queue, {.geometry = &_band});
}

}  // namespace quorlen
