#pragma once

#include <memory>
#include <optional>

#include "platform/reflect/type_info.h"
#include "platform/toolkit/scroll_view.h"
#include "ui/widgets/recycle_sources.h"

namespace quorlen {

// A scroll view whose content holds only the items near the view. The content's layout group places them and its size
// fitter sizes it; its pivot lies on the side where the items start, or with `reverseDirection` where they end. The
// normalized position counts every item, and is 0 at the first.
//
// A refill, refresh or clearing that an item asks for while it is coming or going waits for the next `LateUpdate`.
class RecycleView : public ScrollView, public ILayoutElement {
 public:
  enum class LayoutStage { Prelayout, Layout, PostLayout };

  // Each item gets a component of `uiType`. The first changes what is shown only with the next refill.
  void SetScrollRect(int count, const TypeInfo* uiType);
  void SetScrollRectToEnd(int count, const TypeInfo* uiType);
  // None restores the index source.
  void SetObjectsToFill(std::optional<std::vector<Value>> objects);

  // Start afresh, `offset` items from the start of the list or from its end. An end of the list that comes into the
  // view lies against the view's end, as when scrolled there.
  void RefillCells(int offset) { Refill(offset, false); }
  void RefillCellsFromEnd(int offset) { Refill(offset, true); }
  // Tells the data source of the items again, and drops those past `totalCount`. When too few of those shown are left
  // to fill the view, it shows the list's new end, taking in only the items that are missing.
  void RefreshCells();
  void ClearCells();
  // Until that item starts the view. `speed` is in units a second.
  void SrollToCell(int index, float speed);

  // The content's children show the indexes from the first of these up to the second.
  int ItemTypeStart() const { return _start; }
  int ItemTypeEnd() const { return _end; }

  LayoutSizes Measure(int axis) override { return {.flexible = axis == 0 ? flexibleWidth : -1}; }
  int LayoutPriority() const override { return -1; }
  void Rebuild(LayoutStage executing);

  std::shared_ptr<RecyclePrefabSource> prefabSource = std::make_shared<RecyclePrefabSource>();
  std::shared_ptr<RecycleDataSource> dataSource = RecycleIndexSource::Instance();
  int totalCount = 0;  // negative: without end, both ways
  bool reverseDirection = false;
  float flexibleWidth = -1;

 protected:
  explicit RecycleView(int axis) : _axis(axis) {}

 private:
  enum class Side { Start, End };
  // A stretch of the scrolling axis, measured the way in which the indexes grow.
  struct Span {
    float start, end;

    float Length() const { return end - start; }
  };
  struct Lines {
    Ref<GridLayoutGroup> grid;
    float spacing = 0;
    int perLine = 1;
    Span padding{0, 0};  // before the first item and after the last
  };

  void Created() override;
  void LateUpdate() override;
  void Destroyed() override;
  std::optional<Range> RangeOf(int axis) const override;
  bool ContinuesPast(int axis, bool atMax) const override;
  bool Scrolled() override;
  bool IsUnderfilled() const override;

  // The content's move that scrolls by `distance` toward the end.
  Vector2 GetVector(float distance) const { return _axis == 1 ? Vector2(0, distance) : Vector2(-distance, 0); }
  Span SpanOf(const Rect& rect) const;
  Span SpanOf(const Transform& item) const;
  Span ViewSpan() const { return SpanOf(ViewRect().GetRect()); }
  // Of the content, less its padding on a side where the list goes on.
  Span ItemsSpan() const;
  const Lines& GetLines() const;
  int LineCount(int64_t items) const;
  float GetSize(Transform& item) const;
  bool HasMore(Side side) const;
  bool MovesContent(Side side) const { return (side == Side::End) == reverseDirection; }

  std::shared_ptr<RecyclePrefabSource> Source() const;
  Transform& TakeItem(int index);
  void ReturnItem(Transform& item);
  void ReturnItemsFrom(int place);
  void ReturnAllItems();
  float AddLine(Side side);
  float RemoveLine(Side side);
  bool SkipToView();
  // True when `change` has to wait, and is kept for later. Either way it replaces the one that was waiting.
  bool Postpones(Action change);
  void Refill(int offset, bool fromEnd);
  void ShowEnd();
  Routine ScrollTo(int index, float speed);
  std::optional<float> DistanceTo(int index) const;

  const int _axis;
  const TypeInfo* _uiType = nullptr;
  int _start = 0, _end = 0;
  float _threshold = 0;  // how far items may lie outside the view
  mutable std::optional<Lines> _lines;
  bool _callingItem = false;  // the indexes and the children may be out of step meanwhile
  Action _postponed;
};

class RecycleVerticalView final : public RecycleView {
 public:
  RecycleVerticalView() : RecycleView(1) {}
};

class RecycleHorizontalView final : public RecycleView {
 public:
  RecycleHorizontalView() : RecycleView(0) {}
};

// The short way to a view whose items carry a `LoopItem`, or a component of the type given.
class UIScrollView final : public Behaviour {
 public:
  void UpdateScrollView(int count, const TypeInfo& uiType = TypeInfo::Of<LoopItem>()) {
    scrollRect->SetScrollRect(count, &uiType);
  }
  void UpdateScrollViewToEnd(int count, const TypeInfo& uiType) { scrollRect->SetScrollRectToEnd(count, &uiType); }
  void RefreshScrollView(int count) { UpdateScrollViewToEnd(count, TypeInfo::Of<LoopItem>()); }

  Ref<RecycleView> scrollRect;
};

}  // namespace quorlen
