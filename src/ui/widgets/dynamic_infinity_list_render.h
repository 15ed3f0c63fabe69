#pragma once

#include <vector>

#include "platform/toolkit/scroll_view.h"
#include "ui/widgets/dynamic_infinity_item.h"
#include "ui/widgets/masks.h"

namespace quorlen {

enum class ScrollDirection { Horizontal = 1, Vertical = 2 };

// A grid of any number of entries, shown with a fixed pool of items. It sits on a scroll rect's content, two levels
// below that. A vertical grid grows down from the content's origin; a horizontal one grows up and to the right. An item
// is placed by its bottom left corner.
class DynamicInfinityListRender : public UIBehaviour {
 public:
  // Builds the pool for the viewport's present size. Later calls only replace the handlers and call `onCreate` again.
  virtual void InitRendererList(DynamicInfinityItem::OnSelect onSelect, DynamicInfinityItem::OnUpdateData onUpdate,
                                DynamicInfinityItem::OnCreate onCreate);
  // Sizes the content and frees every item. The next `UpdateRender` shows the entries.
  void SetDataCount(int count);
  void RefreshDataProvider() { SetDataCount(_grid.count); }
  // Binds the entries that have come into view. Call it whenever the content has moved.
  void UpdateRender();
  // Scrolls, over `delay` seconds, until line `index`, counted from 1, starts the view.
  virtual void LocateRenderItemAtTarget(int index, float delay);
  void SetParticleMask();

  std::vector<Ref<DynamicInfinityItem>> Items() const { return _items; }
  int AllItemCount() const { return _grid.count; }

  ScrollDirection ScrollDir = ScrollDirection::Vertical;
  Vector2 CellSize{0};
  Vector2 SpacingSize{0};
  int ColumnCount = 1;  // across the scrolling axis
  Ref<DynamicInfinityItem> RenderGO;

 protected:
  float GetBlockSizeX() const { return CellSize.x + SpacingSize.x; }
  float GetBlockSizeY() const { return CellSize.y + SpacingSize.y; }

 private:
  // The cells, as the settings were at one time. None is stored, so their number costs nothing.
  struct Grid {
    int axis = 1;  // of scrolling
    Vector2 cell{0}, block{1};
    int columns = 1;
    int count = 0;

    int Lines() const { return count > 0 ? (count - 1) / columns + 1 : 0; }
    float Start(int along, int place) const;
    DynamicRect CellOf(int index) const;
    // The first place along an axis whose cells overlap `window`, and one past the last.
    std::pair<int, int> PlacesIn(const Rect& window, int along) const;
  };

  Grid CurrentGrid(int count) const;
  void RequirePool() const;
  void BuildPool(const DynamicInfinityItem::OnSelect& onSelect, const DynamicInfinityItem::OnUpdateData& onUpdate,
                 const DynamicInfinityItem::OnCreate& onCreate);
  DynamicInfinityItem* ItemShowing(int index) const;
  void Show(int index);

  Grid _grid;
  Vector2 _maskSize;
  Ref<UIShaderMask> _shaderMask;
  Ref<ScrollRect> _scrollRect;
  std::vector<Ref<DynamicInfinityItem>> _items;
  bool _hasInited = false;
  int64_t _renderCount = 0;
};

}  // namespace quorlen
