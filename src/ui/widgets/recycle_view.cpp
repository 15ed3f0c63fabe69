#include "ui/widgets/recycle_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"
#include "platform/engine/editing.h"

namespace quorlen {
namespace {

// What keeps a list without end, or items of next to no size, from overflowing or filling memory.
constexpr int kMaxIndex = 2'000'000'000;
constexpr int kMaxItems = 2048;

// A gap narrower than this is rounding.
constexpr float kSlack = 0.01f;

// Keeps a flag set for as long as it lives.
class Raised {
 public:
  explicit Raised(bool& flag) : _flag(flag), _before(std::exchange(flag, true)) {}
  Raised(const Raised&) = delete;
  ~Raised() { _flag = _before; }

 private:
  bool& _flag;
  const bool _before;
};

}  // namespace

void RecycleView::Created() {
  const Ref<GridLayoutGroup> grid = content ? content->GetComponent<GridLayoutGroup>() : nullptr;
  using enum GridLayoutGroup::Constraint;
  if (grid && grid->constraint != (_axis == 1 ? FixedColumnCount : FixedRowCount)) {
    Log::Error("The grid constraint of \"{}\" is unsupported: it needs a fixed {} count", Name(),
               _axis == 1 ? "column" : "row");
  }
}

void RecycleView::LateUpdate() {
  if (const Action change = std::exchange(_postponed, nullptr)) change();
  ScrollView::LateUpdate();
}

void RecycleView::Destroyed() {
  ScrollView::Destroyed();
  if (prefabSource) prefabSource->Clear();
}

void RecycleView::Rebuild(LayoutStage executing) {
  if (executing == LayoutStage::PostLayout) Arranged();
}

void RecycleView::SetScrollRect(int count, const TypeInfo* uiType) {
  totalCount = count;
  _uiType = uiType;
  if (prefabSource) prefabSource->poolSize = RecyclePrefabSource::kPoolSize;
}

void RecycleView::SetScrollRectToEnd(int count, const TypeInfo* uiType) {
  SetScrollRect(count, uiType);
  RefillCellsFromEnd(0);
}

void RecycleView::SetObjectsToFill(std::optional<std::vector<Value>> objects) {
  dataSource = RecycleIndexSource::Instance();
  if (objects) dataSource = std::make_shared<RecycleArraySource>(std::move(*objects));
}

RecycleView::Span RecycleView::SpanOf(const Rect& rect) const {
  return _axis == 1 ? Span{-rect.Max().y, -rect.y} : Span{rect.x, rect.Max().x};
}

RecycleView::Span RecycleView::SpanOf(const Transform& item) const {
  return SpanOf(item.GetComponent<RectTransform>()->BoundsIn(ViewRect()));
}

RecycleView::Span RecycleView::ItemsSpan() const {
  Span items = SpanOf(*content);
  if (HasMore(Side::Start)) items.start += GetLines().padding.start;
  if (HasMore(Side::End)) items.end -= GetLines().padding.end;
  return items;
}

const RecycleView::Lines& RecycleView::GetLines() const {
  if (_lines) return *_lines;
  Lines lines{content->GetComponent<GridLayoutGroup>()};
  if (const Ref<LayoutGroup> group = content->GetComponent<LayoutGroup>()) {
    const Vector4& padding = group->padding;
    lines.padding = _axis == 1 ? Span{padding[3], padding[1]} : Span{padding[0], padding[2]};
  }
  if (const Ref<LineLayoutGroup> group = content->GetComponent<LineLayoutGroup>()) lines.spacing = group->spacing;
  if (lines.grid) {
    if (lines.grid->constraint == GridLayoutGroup::Constraint::Flexible)
      Log::Warning("Flexible layout is not supported yet");
    lines.spacing = std::abs(lines.grid->spacing[_axis]);
    lines.perLine = std::clamp(lines.grid->constraintCount, 1, kMaxItems);
  }
  return *(_lines = lines);
}

int RecycleView::LineCount(int64_t items) const {
  return ToInt(std::ceil(static_cast<double>(items) / GetLines().perLine));
}

float RecycleView::GetSize(Transform& item) const {
  const Lines& lines = GetLines();
  if (lines.grid) return lines.spacing + lines.grid->cellSize[_axis];
  // The height of wrapped text follows from the width that the item is about to get.
  const Ref<LineLayoutGroup> group = content->GetComponent<LineLayoutGroup>();
  if (group && _axis == 1) group->Arrange(0);
  return lines.spacing + Layout::PreferredSize(*item.Owner().GetOrAddComponent<RectTransform>(), _axis);
}

bool RecycleView::HasMore(Side side) const {
  if (!content || !prefabSource) return false;
  if (totalCount < 0) return side == Side::Start ? _start > -kMaxIndex : _end < kMaxIndex;
  return side == Side::Start ? _start >= GetLines().perLine && _start <= totalCount : _end < totalCount;
}

bool RecycleView::ContinuesPast(int axis, bool atMax) const {
  return axis == _axis && HasMore(atMax == (_axis == 1) ? Side::Start : Side::End);
}

std::optional<ScrollView::Range> RecycleView::RangeOf(int axis) const {
  if (!content || totalCount <= 0 || _end <= _start) return std::nullopt;
  const Rect& bounds = ContentBounds();
  const float line = bounds.Size()[axis] / LineCount(int64_t{_end} - _start);
  const float total = line * LineCount(totalCount), before = line * LineCount(_start);
  return axis == 0 ? Range{bounds.x - before, total} : Range{bounds.Max().y + before - total, total, true};
}

// A copy, because an item's scripts may replace it.
std::shared_ptr<RecyclePrefabSource> RecycleView::Source() const {
  if (!prefabSource) throw MissingArgumentError(fmt::format("\"{}\" has no prefab source", Name()));
  return prefabSource;
}

Transform& RecycleView::TakeItem(int index) {
  const Ref<SceneObject> prefab = Source()->prefab;
  if (prefab && content->IsChildOf(prefab->GetTransform()))
    throw InvalidOperationError("a list cannot be its own item");
  const Raised calling(_callingItem);
  const Ref<SceneObject> item = Source()->GetObject();
  if (_uiType && !item->GetComponent(*_uiType)) item->AddComponent(*_uiType);
  if (const Ref<LoopItem> loopItem = item->GetComponent<LoopItem>()) {
    loopItem->ItemIndex = index;
    loopItem->InitChildNodes();
    loopItem->UpdateItem(index);
  }
  item->GetTransform().SetParent(&*content, false);
  item->SetActive(true);
  // The item is in place, and must be counted whatever its data does.
  if (const auto source = dataSource; source && item)
    LogErrors([&] { source->ProvideData(item->GetTransform(), index); });
  if (!item || item->GetTransform().Parent() != content.Get()) {
    throw InvalidOperationError(fmt::format("item {} left the list \"{}\" as it was being added", index, Name()));
  }
  return item->GetTransform();
}

void RecycleView::ReturnItem(Transform& item) {
  const Raised calling(_callingItem);
  Source()->ReturnObject(item);
}

// Last first.
void RecycleView::ReturnItemsFrom(int place) {
  for (int i = content->ChildCount() - 1; i >= place; --i) {
    if (i < content->ChildCount()) ReturnItem(content->GetChild(i));
  }
}

// Gives the length that the content has gained, 0 when there was nothing to add.
float RecycleView::AddLine(Side side) {
  if (!HasMore(side) || content->ChildCount() >= kMaxItems) return 0;
  const int perLine = GetLines().perLine;
  float size = 0;
  if (side == Side::Start) {
    for (int left = perLine; left > 0; --left) {
      Transform& item = TakeItem(_start - 1);
      --_start;
      item.SetAsFirstSibling();
      size = std::max(size, GetSize(item));
    }
  } else {
    // A line that was short takes up no more room when it is filled up.
    const int inLastLine = content->ChildCount() % perLine;
    for (int left = perLine - inLastLine; left > 0 && HasMore(side); --left) {
      Transform& item = TakeItem(_end);
      ++_end;
      size = std::max(size, GetSize(item));
    }
    if (inLastLine > 0) return AddLine(side);
  }
  _threshold = std::max(_threshold, 1.5f * size);
  if (MovesContent(side)) Shift(GetVector(side == Side::Start ? size : -size));
  return size;
}

// Gives the length that the content has lost.
float RecycleView::RemoveLine(Side side) {
  const int perLine = GetLines().perLine;
  // While the list's far end may spring back, what lies on this side is about to be needed.
  const bool farEndIsIn = totalCount >= 0 && (side == Side::End ? _start < perLine : _end >= totalCount - 1);
  if (farEndIsIn && (IsDragging() || velocity != Vector2(0))) return 0;

  const int count = content->ChildCount();
  float size = 0;
  for (int left = side == Side::End ? (count - 1) % perLine + 1 : perLine; left > 0 && content->ChildCount() > 0;
       --left) {
    Transform& item = content->GetChild(side == Side::End ? content->ChildCount() - 1 : 0);
    size = std::max(size, GetSize(item));
    ReturnItem(item);
    side == Side::End ? --_end : ++_start;
  }
  if (MovesContent(side)) Shift(GetVector(side == Side::Start ? -size : size));
  return size;
}

// After a jump, moves the content to the view in one step, without making the items in between.
bool RecycleView::SkipToView() {
  const Span view = ViewSpan(), items = SpanOf(*content);
  const int64_t perLine = GetLines().perLine, lines = LineCount(content->ChildCount());
  if (lines == 0 || !(items.Length() > 0) || (view.start < items.end && view.end > items.start)) return false;
  // As `RangeOf` reckons, so that a normalized position is met.
  const float line = std::max(items.Length(), view.Length()) / lines;
  const int64_t lowest = totalCount < 0 ? -kMaxIndex : 0, highest = totalCount < 0 ? kMaxIndex : totalCount;
  const int64_t skipped =
      std::clamp<int64_t>(ToInt((view.start - items.start) / line), std::min<int64_t>(0, (lowest - _start) / perLine),
                          std::max<int64_t>(0, (highest - _end) / perLine));
  if (skipped == 0) return false;

  ReturnItemsFrom(0);
  _start = _end = static_cast<int>(_start + skipped * perLine);
  for (int64_t left = lines * perLine; left > 0 && HasMore(Side::End); --left, ++_end) TakeItem(_end);
  Shift(GetVector(-line * skipped));
  Layout::RebuildNow(*content);
  return true;
}

bool RecycleView::Scrolled() {
  if (Editing::IsOn() || !prefabSource || _callingItem) return false;
  Layout::RebuildQueued();
  const std::pair before(_start, _end);
  SkipToView();
  const Span view = ViewSpan(), items = ItemsSpan();
  // How far the items reach beyond the view. Enough of them always stay to fill it.
  float beyond[] = {view.start - items.start, items.end - view.end};
  for (const Side side : {Side::End, Side::Start}) {
    float& reach = beyond[static_cast<int>(side)];
    float size = 1;
    while (std::min(reach, beyond[0] + beyond[1]) < -kSlack && (size = AddLine(side)) > 0) reach += size;
    while (reach > _threshold && beyond[0] + beyond[1] > _threshold && (size = RemoveLine(side)) > 0) reach -= size;
  }
  return before != std::pair(_start, _end);
}

// Short content lies against its pivot's side. Where the list ends on the other, that would leave a gap at its end.
bool RecycleView::IsUnderfilled() const {
  const Side held = reverseDirection ? Side::End : Side::Start, open = reverseDirection ? Side::Start : Side::End;
  return _end > _start && HasMore(held) && !HasMore(open) && ItemsSpan().Length() < ViewSpan().Length() - kSlack;
}

bool RecycleView::Postpones(Action change) {
  _postponed = _callingItem ? std::move(change) : nullptr;
  return _callingItem;
}

void RecycleView::Refill(int offset, bool fromEnd) {
  if (Editing::IsOn() || !prefabSource || Postpones([=, this] { Refill(offset, fromEnd); })) return;
  StopMovement();
  const Side side = fromEnd == reverseDirection ? Side::End : Side::Start;
  const int64_t first = side == Side::Start ? int64_t{totalCount} - offset : offset;
  _start = _end = static_cast<int>(
      std::clamp<int64_t>(first, totalCount < 0 ? -kMaxIndex : 0, totalCount < 0 ? kMaxIndex : totalCount));
  if (totalCount >= 0 && _start % GetLines().perLine != 0) {
    Log::Warning("Grid will become strange since we can't fill items in the {} line", fromEnd ? "last" : "first");
  }
  ReturnItemsFrom(0);

  // The content lies against the view's near end, or with a refill from the end against its far end, with what does
  // not fit hidden beyond the near end. No spacing follows the line that touches the far end.
  const float view = ViewSpan().Length(), spacing = GetLines().spacing;
  bool farEnd = fromEnd;
  float filled = 0;
  const auto fill = [&](Side from) {
    for (float size; filled < view + (farEnd ? spacing : 0) && (size = AddLine(from)) > 0;) filled += size;
  };
  fill(side);
  if (!HasMore(side) && filled < view + spacing) {
    // Where the list ends short of the view's far end, the view takes in more from its near end, and the list's end
    // lies against the view's, as they would when scrolled there.
    farEnd = !farEnd;
    fill(side == Side::Start ? Side::End : Side::Start);
  }
  // Padding shows only at an end of the list.
  const Side nearSide = reverseDirection ? Side::End : Side::Start,
             farSide = reverseDirection ? Side::Start : Side::End;
  const Span& padding = GetLines().padding;
  const float nearPadding = nearSide == Side::Start ? padding.start : padding.end;
  const float farPadding = farSide == Side::Start ? padding.start : padding.end;
  const float nearHidden = HasMore(nearSide) ? nearPadding : 0;
  const float farShown = HasMore(farSide) ? 0 : farPadding;
  const float hidden = farEnd ? std::max(nearHidden, filled - spacing - view + nearPadding + farShown) : nearHidden;
  Vector2 position = content->AnchoredPosition();
  position[_axis] = GetVector(reverseDirection ? -hidden : hidden)[_axis];
  Shift(position - content->AnchoredPosition());
  content->SetAnchoredPosition(position);
}

void RecycleView::RefreshCells() {
  if (Editing::IsOn() || !IsActiveAndEnabled()) return;
  // Whatever is waiting does at least as much.
  if (_postponed || Postpones([this] { RefreshCells(); })) return;
  const int count = content->ChildCount();
  const int kept =
      totalCount < 0 ? count : static_cast<int>(std::clamp<int64_t>(int64_t{totalCount} - _start, 0, count));
  _end = _start + kept;
  // In the order of the children: those that stay hear their index, then those past the end go. As when it came, an
  // item stays whatever its data does.
  for (int i = 0; i < std::min(kept, content->ChildCount()); ++i) {
    const Raised calling(_callingItem);
    if (const auto source = dataSource) LogErrors([&] { source->ProvideData(content->GetChild(i), _start + i); });
  }
  for (int left = count - kept; left > 0 && content->ChildCount() > kept; --left) ReturnItem(content->GetChild(kept));
  if (count == 0 || !prefabSource) return;
  // A new count leaves no gap: the view takes in the items that have come, or shows the list's new end.
  Layout::RebuildNow(*content);
  const bool fills = ItemsSpan().Length() + GetLines().spacing >= ViewSpan().Length();
  if (!fills && kept < count && _start > 0) return ShowEnd();
  ContentMoved();
}

// Unlike a refill from the end, this keeps a grid's columns, and the items that are there.
void RecycleView::ShowEnd() {
  const int perLine = GetLines().perLine;
  if (content->ChildCount() == 0) {
    _start = _end = std::max(0, totalCount - 1) / perLine * perLine;
    AddLine(Side::End);
  }
  // A refill off the columns left the first line short.
  for (; _start % perLine != 0; --_start) TakeItem(_start - 1).SetAsFirstSibling();
  float filled = 0;
  for (int place = 0; place < content->ChildCount(); place += perLine) {
    float size = 0;
    for (int i = place; i < std::min(place + perLine, content->ChildCount()); ++i)
      size = std::max(size, GetSize(content->GetChild(i)));
    filled += size;
  }
  // No spacing follows the line that touches the view's far end.
  const float wanted = ViewSpan().Length() + GetLines().spacing;
  for (float size; filled < wanted && (size = AddLine(Side::Start)) > 0;) filled += size;
  Layout::RebuildNow(*content);
  // A list shorter than the view lies against the content's pivot, as after a refill.
  const Span items = ItemsSpan(), view = ViewSpan();
  const bool byEnd = reverseDirection || filled >= wanted;
  Shift(GetVector(byEnd ? items.end - view.end : items.start - view.start));
}

void RecycleView::ClearCells() {
  if (Editing::IsOn()) return;
  totalCount = 0;
  dataSource = RecycleIndexSource::Instance();
  ReturnAllItems();
}

void RecycleView::ReturnAllItems() {
  if (Postpones([this] { ReturnAllItems(); })) return;
  _start = _end = 0;
  ReturnItemsFrom(0);
}

void RecycleView::SrollToCell(int index, float speed) {
  if (totalCount >= 0 && (index < 0 || index >= totalCount)) return Log::Warning("invalid index {}", index);
  if (!(speed > 0)) return Log::Warning("invalid speed {}", speed);
  StopAllRoutines();
  StartRoutine(ScrollTo(index, speed));
}

// How far there is left to scroll toward the end: exact where the item exists, else a guess. None when the item cannot
// be reached.
std::optional<float> RecycleView::DistanceTo(int index) const {
  const Span view = ViewSpan(), items = ItemsSpan();
  if (index < _start || index >= _end) {
    if (!HasMore(index < _start ? Side::Start : Side::End)) return std::nullopt;
    const float line = std::max(1.f, items.Length() / std::max(1, LineCount(content->ChildCount())));
    return index < _start ? std::min(items.start - view.start, 0.f) - line * LineCount(int64_t{_start} - index)
                          : std::max(items.end - view.end, 0.f) + line * LineCount(int64_t{index} - _end + 1);
  }
  const Span item = SpanOf(content->GetChild(index - _start));
  const float distance = reverseDirection ? item.end - view.end : item.start - view.start;
  // The items at the far end of the list cannot come all the way.
  if (distance > 0 && !reverseDirection && !HasMore(Side::End)) return Clamp(items.end - view.end, 0, distance);
  if (distance < 0 && reverseDirection && !HasMore(Side::Start)) return Clamp(items.start - view.start, distance, 0);
  return distance;
}

Routine RecycleView::ScrollTo(int index, float speed) {
  for (bool arrived = false; !arrived;) {
    co_await NextFrame();
    if (IsDragging()) continue;
    Layout::RebuildQueued();
    const std::optional<float> distance = DistanceTo(index);
    if (!distance) break;
    const float step = speed * Time::Delta();
    arrived = index >= _start && index < _end && std::abs(*distance) <= step;
    Shift(GetVector(Clamp(*distance, -step, step)));
    ContentMoved();
  }
  StopMovement();
  RememberPlace();
}

}  // namespace quorlen
