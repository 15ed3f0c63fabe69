/*
 * Finds the graphics under a screen point and orders the hits of several canvases. Enabled
 * raycasters stand in one shared list; `RaycastAll` lets each append its hits, then sorts the
 * whole by `Frontness`. `GraphicRaycaster` goes through the entries of the canvas that its own
 * canvas sorts with, and an entry's index there becomes the hit's depth.
 */
#include "platform/toolkit/raycaster.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/toolkit/canvas_contents.h"

namespace quorlen {
namespace {

std::vector<BaseRaycaster*> enabledRaycasters;

auto Frontness(const RaycastResult& hit) {
  const Camera* camera = hit.module ? hit.module->EventCamera() : nullptr;
  // NaN compares false with every number, which would leave the sort without a valid order.
  const auto ordered = [](float value) { return std::isnan(value) ? 0 : value; };
  // Compared from left to right, the larger in front. A hit without a camera beats those with one,
  // and distance is negated so that 5 comes before 10.
  return std::tuple(camera ? ordered(camera->depth) : INFINITY, hit.sortingLayer, hit.sortingOrder,
                    -ordered(hit.distance), hit.canvasIndex, hit.depth);
}

}  // namespace

void BaseRaycaster::Enabled() { enabledRaycasters.push_back(this); }

void BaseRaycaster::Disabled() { std::erase(enabledRaycasters, this); }

void BaseRaycaster::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
  // This walks the shared list itself, so a `Raycast` that switched a raycaster on or off would
  // upset the loop.
  for (BaseRaycaster* raycaster : enabledRaycasters) raycaster->Raycast(data, results);
  std::ranges::sort(results, std::greater(), Frontness);
}

Camera* GraphicRaycaster::EventCamera() const {
  Canvas* canvas = Canvas::Of(GetTransform());
  return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  const Ref<Canvas> canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsShown()) return;
  const Camera* camera = canvas->EventCamera();
  Canvas& sorting = canvas->Sorting();
  const std::vector<CanvasContents::Entry>& entries = sorting._contents->Entries();
  // From the last entry down, so that hits are appended front to back.
  for (int depth = static_cast<int>(entries.size()) - 1; depth >= 0; --depth) {
    const CanvasContents::Entry& entry = entries[depth];
    const Graphic* graphic = entry.graphic.Get();
    if (!graphic || !graphic->raycastTarget || !entry.groups.blocksRaycasts) continue;
    // The entries can include graphics of other canvases that sort together; those are left to the
    // raycasters of their own canvases.
    if (entry.nearestCanvas != canvas.Get() || entry.stencil.op == Stencil::Op::Pop) continue;
    const RectTransform& rect = graphic->GetRectTransform();
    const std::optional<Vector2> point = rect.ScreenToLocal(data.position, camera);
    if (!point || !rect.GetRect().Contains(*point)) continue;
    if (!sorting._contents->IsInsideMasks(entry, data.position, camera)) continue;
    results.push_back({.gameObject = graphic->Owner(),
                       .module = this,
                       .distance = camera ? canvas->Root().planeDistance : 0,
                       .sortingLayer = sorting.sortingLayer,
                       .sortingOrder = sorting.sortingOrder,
                       .canvasIndex = sorting.Index(),
                       .depth = depth,
                       .worldPosition = rect.TransformPoint({*point, 0}),
                       .screenPosition = data.position});
  }
}

}  // namespace quorlen
