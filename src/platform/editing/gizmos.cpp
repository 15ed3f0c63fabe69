/*
 * Collects guides until `Clear` and turns them into draw items on `Submit`. Spheres go as lit
 * meshes to the queue of the view's own camera. Lines and icons are projected to pixels and go to
 * the queue that has no camera; queues of other cameras get nothing. The flat parts share
 * `_onScreen`, of which each item draws its own range of indices.
 */
#include "platform/editing/gizmos.h"

#include "platform/engine/asset_source.h"
#include "platform/render/font.h"

namespace quorlen {
namespace {

constexpr float kLineWidth = 1.5f;
constexpr int kIconSize = 24;

// Covers the indices from `firstIndex` to the present end, so it must be made right after its
// quads are added. It points to the geometry, which has to stay alive until it is drawn.
DrawItem OverlayItem(Geometry& geometry, size_t firstIndex, Texture* texture) {
  return {.geometry = &geometry,
          .material = &Material::DefaultFor("UI/Default"),
          .texture = texture,
          .firstIndex = static_cast<uint32_t>(firstIndex),
          .indexCount = static_cast<uint32_t>(geometry.Indices().size() - firstIndex)};
}

}  // namespace

void Gizmos::Clear() {
  _lineEnds.clear();
  _spheres.clear();
  _icons.clear();
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
  // The matrix and colour are applied now, so later changes to them affect only later lines. Each
  // line is two entries, which `SubmitLines` relies on.
  for (const Vector3& end : {from, to}) _lineEnds.push_back({Vector3(matrix * Vector4(end, 1)), Color32::From(color)});
}

void Gizmos::DrawSphere(Vector3 center, float radius) {
  _spheres.emplace_back(matrix * ComposeMatrix(center, {}, Vector3(2 * radius)), color);
}

void Gizmos::DrawIcon(Vector3 center, const std::string& file) {
  // "door.png" becomes "door"; a name without a dot stays whole.
  _icons.push_back({center, file.substr(0, file.rfind('.'))});
}

void Gizmos::Submit(DrawQueue& queue) {
  if (queue.GetCamera() == &_camera) {
    Geometry& sphere = Mesh::Of(Shape::Sphere).GetGeometry();
    for (const auto& [model, tint] : _spheres)
      queue.Add({}, {&sphere, &Material::DefaultFor("Lit"), model, nullptr, tint});
  } else if (!queue.GetCamera()) {
    _onScreen.Clear();
    SubmitLines(queue);
    for (const Icon& icon : _icons) SubmitIcon(queue, icon);
  }
}

void Gizmos::SubmitLines(DrawQueue& queue) {
  for (size_t i = 0; i < _lineEnds.size(); i += 2) {
    Vector3 from = _lineEnds[i].position, to = _lineEnds[i + 1].position;
    // What lies behind the camera has no place on the screen, so the line is cut at the near plane.
    const float fromAhead = _camera.WorldToViewportPoint(from).z - _camera.nearClipPlane;
    const float toAhead = _camera.WorldToViewportPoint(to).z - _camera.nearClipPlane;
    if (fromAhead < 0 && toAhead < 0) continue;
    // With `from` 1 behind the plane and `to` 3 ahead, the share is -1 / -4 = 0.25, so `from`
    // moves a quarter of the way. The signs differ here, so the divisor is never 0.
    if (fromAhead < 0 || toAhead < 0) (fromAhead < 0 ? from : to) = Lerp(from, to, fromAhead / (fromAhead - toAhead));

    const Vector2 a(_camera.WorldToScreenPoint(from)), b(_camera.WorldToScreenPoint(to));
    // At right angles to the line, half its width long: from (0, 0) to (10, 0) it is (0, 0.75).
    const Vector2 across = Normalized(Vector2(a.y - b.y, b.x - a.x)) * (kLineWidth / 2);
    const auto corner = [&](Vector2 point) { return Vertex{{point, 0}, _lineEnds[i].color}; };
    _onScreen.AddQuad(corner(a - across), corner(a + across), corner(b + across), corner(b - across));
  }
  // One item for all lines. It must come before the icons add their quads, or it would draw those
  // too.
  queue.Add({}, OverlayItem(_onScreen, 0, nullptr));
}

void Gizmos::SubmitIcon(DrawQueue& queue, const Icon& icon) {
  const Vector3 point = _camera.WorldToScreenPoint(icon.center);
  if (point.z < _camera.nearClipPlane) return;
  // A null result is kept as well, so a missing picture is looked for only once.
  const auto [entry, isNew] = _pictures.try_emplace(icon.name);
  if (isNew) entry->second = Resources::Load<Texture>("gizmos/" + icon.name);

  const size_t firstIndex = _onScreen.Indices().size();
  // Whole pixels keep the picture sharp: a centre at 100.4 becomes 100, and the corner 88. A
  // written name starts at that corner too, so it is not centred.
  Vector2 pen = glm::round(Vector2(point)) - kIconSize / 2.f;
  if (entry->second) {
    _onScreen.AddRect({pen.x, pen.y, kIconSize, kIconSize}, {0, 0, 1, 1});
    return queue.Add({}, OverlayItem(_onScreen, firstIndex, entry->second.Get()));
  }
  Font& font = Font::Default();
  for (const unsigned char character : icon.name) {
    const auto [advance, box] = font.GetGlyph(character, kIconSize, FontStyle::Bold);
    _onScreen.AddRect({pen.x + box.x, pen.y + box.y, box.width, box.height},
                      font.GlyphUv(character, kIconSize, FontStyle::Bold));
    pen.x += advance;
  }
  queue.Add({}, OverlayItem(_onScreen, firstIndex, &Font::Atlas()));
}

}  // namespace quorlen
