/*
 * Shows a grid of many entries with a fixed pool of items. InitRendererList builds the pool,
 * SetDataCount then fixes the grid, sizes the content and frees the items, and UpdateRender
 * releases items that have left the view before it binds free ones to the cells that came in. Cell
 * positions are computed from the index through Grid. Handlers may call back into the list in the
 * middle of a render, and `_renderCount` is how the outer render notices that it is out of date.
 */
#include "ui/widgets/dynamic_infinity_list_render.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>

#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

constexpr double kMaxItems = 10000;

void Place(DynamicInfinityItem& item, const DynamicRect& cell) {
  item.GetRectTransform().SetAnchoredPosition3D({cell.rect.Min(), 0});
}

}  // namespace

// Gives the lower edge of a cell. Lines of a vertical grid run downward, so with a cell height of
// 40 and a block of 50, place 2 starts at -40 - 100 = -140 and ends at -100. In the other cases
// place 2 starts at twice the block.
float DynamicInfinityListRender::Grid::Start(int along, int place) const {
  return along == 1 && axis == 1 ? -cell.y - block.y * place : block[along] * place;
}

DynamicRect DynamicInfinityListRender::Grid::CellOf(int index) const {
  const int line = index / columns, column = index % columns;
  return {Start(0, axis == 0 ? line : column), Start(1, axis == 1 ? line : column), cell.x, cell.y};
}

// Finds both ends by binary search, which works because starts change in one direction only. In a
// downward grid they fall as places rise, so the two tests swap roles. With cells of 40, blocks of
// 50 and a window from -160 to -60, places 1 to 3 overlap and the result is {1, 4}. The strict
// comparisons leave out cells that only touch, and no lines give an empty range.
std::pair<int, int> DynamicInfinityListRender::Grid::PlacesIn(const Rect& window, int along) const {
  const auto places = std::views::iota(0, along == axis ? Lines() : columns);
  const auto firstWithout = [&](auto holds) {
    return static_cast<int>(std::ranges::partition_point(places, holds) - places.begin());
  };
  const auto reachesMin = [&](int place) { return Start(along, place) + cell[along] > window.Min()[along]; };
  const auto startsBeforeMax = [&](int place) { return Start(along, place) < window.Max()[along]; };
  if (along == 1 && axis == 1) return {firstWithout(std::not_fn(startsBeforeMax)), firstWithout(reachesMin)};
  return {firstWithout(std::not_fn(reachesMin)), firstWithout(startsBeforeMax)};
}

// Takes a snapshot of the public settings, so later changes to them do not disturb a grid in use.
// A negative count becomes 0.
DynamicInfinityListRender::Grid DynamicInfinityListRender::CurrentGrid(int count) const {
  const Grid grid{ScrollDir == ScrollDirection::Vertical,
                  CellSize,
                  {GetBlockSizeX(), GetBlockSizeY()},
                  ColumnCount,
                  std::max(count, 0)};
  if (grid.columns < 1) throw ArgumentError(fmt::format("the list \"{}\" has a ColumnCount below 1", Name()));
  // Written as a negation so that NaN is rejected too.
  if (!(grid.block.x > 0 && grid.block.y > 0)) {
    throw ArgumentError(fmt::format("the list \"{}\" has a CellSize plus SpacingSize of 0 or less", Name()));
  }
  return grid;
}

void DynamicInfinityListRender::RequirePool() const {
  if (!_hasInited) throw InvalidOperationError(fmt::format("the list \"{}\" needs InitRendererList first", Name()));
}

void DynamicInfinityListRender::InitRendererList(DynamicInfinityItem::OnSelect onSelect,
                                                 DynamicInfinityItem::OnUpdateData onUpdate,
                                                 DynamicInfinityItem::OnCreate onCreate) {
  if (!_hasInited) return BuildPool(onSelect, onUpdate, onCreate);
  // Items() returns a copy, so `onCreate` cannot upset this loop.
  for (const Ref<DynamicInfinityItem>& item : Items()) {
    if (!item) continue;
    item->OnSelectHandler = onSelect;
    item->OnUpdateDataHandler = onUpdate;
    if (onCreate) onCreate(item->Id, *item);
  }
}

void DynamicInfinityListRender::BuildPool(const DynamicInfinityItem::OnSelect& onSelect,
                                          const DynamicInfinityItem::OnUpdateData& onUpdate,
                                          const DynamicInfinityItem::OnCreate& onCreate) {
  // The count is not needed yet: CellOf uses only the cell, block and column settings.
  const Grid grid = CurrentGrid(0);
  const RectTransform* viewport = RectTransform::Of(GetTransform().Parent());
  _scrollRect = viewport && viewport->Parent() ? viewport->Parent()->GetComponent<ScrollRect>() : nullptr;
  if (!_scrollRect || !RenderGO) {
    throw InvalidOperationError(
        fmt::format("the list \"{}\" needs a RenderGO, and a scroll rect two levels above it", Name()));
  }
  if (GetTransform().IsChildOf(RenderGO->GetTransform())) throw InvalidOperationError("a list cannot be its own item");
  _maskSize = viewport->GetRect().Size();
  _shaderMask = viewport->GetComponent<UIShaderMask>();
  // The extra line covers a view that cuts lines at both ends: a height of 300 with blocks of 50
  // gives 7 lines, and 3 columns make 21 items. The size stays a double so that infinity and NaN
  // fail the check below instead of being cast.
  const double poolSize = double{std::ceil(_maskSize[grid.axis] / grid.block[grid.axis] + 1)} * grid.columns;
  if (!(poolSize <= kMaxItems))
    throw OverflowError(fmt::format("the list \"{}\" would need {} items", Name(), poolSize));

  // What an attempt that failed has left.
  for (const Ref<DynamicInfinityItem>& item : std::exchange(_items, {})) {
    if (item) item->Owner().DestroyImmediate();
  }
  const Ref<Transform> content = GetTransform();
  for (int k = 0; k < poolSize; ++k) {
    const Ref<SceneObject> copy = SceneObject::Instantiate(RenderGO->Owner(), &*content);
    copy->GetTransform().SetLocalRotation(Quaternion());
    copy->GetTransform().SetLocalScale(Vector3(1));
    copy->SetLayer(Owner().Layer());
    const Ref<DynamicInfinityItem> item = copy->GetComponent<DynamicInfinityItem>();
    _items.push_back(item);
    // Replaces the id from the global counter, so ids run from 1 to the pool's size in each list.
    item->Id = k + 1;
    item->Index = DynamicInfinityItem::kFree;
    item->OnSelectHandler = onSelect;
    item->OnUpdateDataHandler = onUpdate;
    copy->SetActive(false);
    if (onCreate) onCreate(item->Id, *item);
    Place(*item, grid.CellOf(k));
  }
  // Has to follow the loop, because the mask only reaches children that exist by now.
  SetParticleMask();
  // Set last, so if anything above throws, the next InitRendererList builds the pool afresh.
  _hasInited = true;
}

void DynamicInfinityListRender::SetParticleMask() {
  if (_shaderMask) _shaderMask->OnLoadItem();
}

// Seven entries in 3 columns take 3 lines, so blocks of 50 make the content 150 long, with the
// spacing after the last line included.
void DynamicInfinityListRender::SetDataCount(int count) {
  RequirePool();
  _grid = CurrentGrid(count);
  const int axis = _grid.axis;
  Vector2 size = GetRectTransform().SizeDelta();
  size[axis] = _grid.block[axis] * _grid.Lines();
  GetRectTransform().SetSizeDelta(size);
  const bool scrolls = size[axis] > _maskSize[axis];
  (axis == 0 ? _scrollRect->horizontal : _scrollRect->vertical) = scrolls;
  if (!scrolls) _scrollRect->SetNormalizedPosition(axis, 0);
  // Only the binding is cleared. The objects keep their state and old content until the next
  // UpdateRender.
  for (const Ref<DynamicInfinityItem>& item : _items) {
    if (item) item->Index = DynamicInfinityItem::kFree;
  }
  // A render that a handler's call has cut into binds nothing more from the old cells.
  ++_renderCount;
}

void DynamicInfinityListRender::UpdateRender() {
  if (!_hasInited) return;
  // A handler that renders again has done the rest, from newer facts.
  const auto isLatest = [this, own = ++_renderCount] { return own == _renderCount; };
  const Grid grid = _grid;
  const Vector2 position = GetRectTransform().AnchoredPosition();
  // The view in the content's space: with a mask height of 100 and the content moved up by 60, y
  // runs from -160 to -60.
  const Rect window = grid.axis == 1 ? Rect{0, -_maskSize.y - position.y, _maskSize.x, _maskSize.y}
                                     : Rect{-position.x, 0, _maskSize.x, _maskSize.y};
  // Releasing comes first, since the second pass needs those items. An item whose cell is still in
  // view keeps its binding, and its handler is not called again.
  for (size_t i = 0; i < _items.size() && isLatest(); ++i) {
    DynamicInfinityItem* item = _items[i].Get();
    if (!item || (item->Index >= 0 && item->Index < grid.count && grid.CellOf(item->Index).Overlaps(window))) continue;
    item->Index = DynamicInfinityItem::kFree;
    item->Owner().SetActive(false);
  }

  const auto [firstLine, endLine] = grid.PlacesIn(window, grid.axis);
  const auto [firstColumn, endColumn] = grid.PlacesIn(window, 1 - grid.axis);
  for (int64_t line = firstLine; line < endLine && firstColumn < endColumn; ++line) {
    for (int column = firstColumn; column < endColumn; ++column) {
      // Against the live count, which a handler may have lowered.
      const int64_t index = line * grid.columns + column;
      if (index >= _grid.count || !isLatest()) return;
      Show(static_cast<int>(index));
    }
  }
}

// Searching for kFree finds an unused item, which Show relies on.
DynamicInfinityItem* DynamicInfinityListRender::ItemShowing(int index) const {
  const auto found = std::ranges::find_if(_items, [&](const auto& item) { return item && item->Index == index; });
  return found == _items.end() ? nullptr : found->Get();
}

void DynamicInfinityListRender::Show(int index) {
  if (ItemShowing(index)) return;
  DynamicInfinityItem* item = ItemShowing(DynamicInfinityItem::kFree);
  // Reached when more cells are in view than the pool has items, for example after CellSize was
  // reduced, as the pool is not rebuilt.
  if (!item) throw InvalidOperationError("Error：GetNullDynmicItem");
  item->DRect = _grid.CellOf(index);
  // The item is placed before SetData, so the handler finds it in its final position.
  Place(*item, item->DRect);
  item->SetData(index);
}

void DynamicInfinityListRender::LocateRenderItemAtTarget(int index, float delay) {
  // Comes before the pool check, so an inactive list ignores the call even without a pool.
  if (!Owner().IsActiveInHierarchy()) return;
  RequirePool();
  const Grid grid = CurrentGrid(0);
  RectTransform& content = GetRectTransform();
  const float wanted = grid.block[grid.axis] * static_cast<float>(index - 1.0);
  const float offset = std::max(0.f, std::min(wanted, (content.SizeDelta() - _maskSize)[grid.axis]));
  // An earlier tween or leftover scroll movement would otherwise compete with the new position.
  Tweens::Kill(content);
  _scrollRect->StopMovement();
  const Vector3 now = content.LocalPosition();
  const Vector3 target = grid.axis == 1 ? Vector3(now.x, offset, 0) : Vector3(-offset, now.y, 0);
  if (delay == 0) return content.SetLocalPosition(target);
  // The callback holds a Ref and tests it, because the list may be gone when the tween ends.
  Tweens::LocalMove(content, target, delay).SetEase(Ease::InOutCirc).OnComplete([self = Ref(this)] {
    if (self) self->UpdateRender();
  });
}

}  // namespace quorlen
