/*
 * Drives a scrolling list that makes only the items near the view and takes them from a pool, in
 * every mix of axis, direction and grid. Make builds the view, Fill or a refill call creates
 * items, and the measuring helpers then turn their rectangles into distances from the start of the
 * view. Small item types log, call back or resize themselves so that the tests can watch or
 * disturb the list as it works. The helpers rely on the children of the content lying in index
 * order from ItemTypeStart. The final test checks the same rules after random moves in all shapes.
 */
#include <random>

#include "platform/reflect/type.h"
#include "platform/toolkit/slider.h"
#include "support_toolkit/canvas_test.h"
#include "ui/widgets/recycle_view.h"

namespace quorlen {
namespace {

// Logs each hook as it is called, so a test can check the order of calls as well as their number.
struct Talker : LoopItem {
  void InitChildNodes() override { Log::Info("init"); }
  void UpdateItem(int index) override { Log::Info("update {}", index); }
  void Content(const Value& value) { Log::Info("content {}", value.ToString()); }
  void Return() { Log::Info("return {}", ItemIndex); }
};

// Hands itself to a script function.
struct Meddler : LoopItem {
  void Enabled() override { switchedOn(*this); }

  // Static, as the view creates the items itself and a test has no instance to set it on. It
  // outlives a test, so whoever sets it has to clear it.
  static inline Callback<void(LoopItem&)> switchedOn;
};

// Its length along the list follows its index.
struct Sized : LoopItem {
  void UpdateItem(int index) override {
    LayoutElement& element = *GetComponent<LayoutElement>();
    (axis == 1 ? element.preferredHeight : element.preferredWidth) = LengthOf(index);
  }
  // Runs from 40 to 159 and jumps between neighbours: index 1 gives 93, 2 gives 146, 3 gives 79. A
  // list that assumed equal lengths would misplace its items.
  static float LengthOf(int index) { return 40 + index * 53 % 120; }

  // Shared by all instances, so it has to match the list before the first item is updated.
  static inline int axis = 1;
};

// Registration lets scripts name the types, as in Client.Talker, and ties the two message names to
// the methods of Talker.
const TypeModule kTypes([](Types& types) {
  types.Add<Sized, LoopItem>("Sized");
  types.Add<Meddler, LoopItem>("Meddler").Property<&Meddler::switchedOn>("switchedOn");
  types.Add<Talker, LoopItem>("Talker")
      .Message<&Talker::Content>("ScrollCellContent")
      .Message<&Talker::Return>("ScrollCellReturn");
});

class LoopList : public CanvasTest {
 protected:
  struct Shape {
    bool vertical = true, reversed = false;
    int perLine = 1;  // more makes it a grid
  };

  // A view 500 by 500 over lines of 90 with gaps of 10.
  void Make(Shape wanted) {
    shape = wanted;
    if (view) view->Owner().DestroyImmediate();
    // The corner that the content is fixed to: top for a vertical list, left for a horizontal one,
    // and the opposite side when reversed.
    const int side = shape.vertical != shape.reversed;
    const std::string corner = shape.vertical ? fmt::format("[0, {}]", side) : fmt::format("[{}, 0]", side);
    const char* direction = shape.vertical ? "Vertical" : "Horizontal";
    // Left, bottom, right, top.
    const char* padding = padded ? "[20, 5, 40, 30]" : "[0, 0, 0, 0]";
    const std::string group =
        shape.perLine == 1
            ? fmt::format(R"("{}LayoutGroup": {{"spacing": 10, "padding": {}}})", direction, padding)
            : fmt::format(
                  R"("GridLayoutGroup": {{"cellSize": [90, 90], "spacing": [10, 10], "constraint": {}, "constraintCount": {}, "padding": {}}})",
                  2 - shape.vertical, shape.perLine, padding);
    Add("View", {0, 0, 500, 500},
        fmt::format(R"("Image": {{}}, "UIScrollView": {{"scrollRect": "."}}, "Recycle{}View": {{"content": "Content",
            "prefabSource": {{"prefab": "Item"}}, "vertical": {}, "horizontal": {}, "reverseDirection": {}, "scrollSensitivity": 100}})",
                    direction, shape.vertical, !shape.vertical, shape.reversed),
        ".",
        fmt::format(R"(
        {{"name": "Item", "active": false, "components": {{"LayoutElement": {{"preferredWidth": 90, "preferredHeight": 90}}}}}},
        {{"name": "Content", "components": {{
          "RectTransform": {{"anchorMin": {0}, "anchorMax": {0}, "pivot": {0}}}, {1},
          "ContentSizeFitter": {{"horizontalFit": "PreferredSize", "verticalFit": "PreferredSize"}}}}}})",
                    corner, group));
    view = Get<RecycleView>("View");
    Lua(R"(view, list = find("View", "RecycleView"), find("View", "UIScrollView"))");
  }
  // The offset is in items, not lines. A negative count makes a list without ends.
  void Fill(int count, int offset = 0) {
    Get<UIScrollView>("View").UpdateScrollView(count);
    view->RefillCells(offset);
    // Layout has to run before the rectangles can be measured.
    Frames();
  }
  // How far an item that exists starts after the start of the view.
  float PlaceOf(int index) const { return SpanOf(index).first; }
  // And where it ends.
  std::pair<float, float> SpanOf(int index) const {
    const Rect rect =
        RectTransform::Of(&view->content->GetChild(index - view->ItemTypeStart()))->BoundsIn(view->GetTransform());
    return shape.vertical ? std::pair(250 - rect.Max().y, 250 - rect.y) : std::pair(rect.x + 250, rect.Max().x + 250);
  }
  // The same for the list's first item, whether that exists or not.
  float Origin() const { return PlaceOf(view->ItemTypeStart()) - view->ItemTypeStart() / shape.perLine * 100; }

  static constexpr Shape kShapes[] = {{true, false, 1}, {true, true, 1}, {false, false, 1}, {false, true, 1},
                                      {true, false, 3}, {true, true, 3}, {false, false, 3}, {false, true, 3}};
  Shape shape;
  bool padded = false;
  Ref<RecycleView> view;
};

TEST_F(LoopList, ItemsHearWhenTheyComeAndGo) {
  Make({});
  Lua(R"(list:UpdateScrollView(3, Client.Talker) view.objectsToFill = {"a", "b", "c"})");
  Frames(2);
  // Setting a count and data creates nothing; items come with the refill.
  EXPECT_EQ(view->content->ChildCount(), 0);
  Lua("view:RefillCells(0)");
  EXPECT_THAT(TakeLines(), ElementsAre("init", "update 0", "content a", "init", "update 1", "content b", "init",
                                       "update 2", "content c"));
  // Those that stay hear of it before those past the new end go, in the order of the list.
  Lua("view.totalCount = 1 view:RefreshCells()");
  EXPECT_THAT(TakeLines(), ElementsAre("content a", "return 1", "return 2"));
  Lua("view:ClearCells()");
  EXPECT_THAT(TakeLines(), ElementsAre("return 0"));
  // An empty list has no position to tell and reports the middle.
  EXPECT_EQ(LuaText("return view.verticalNormalizedPosition"), "0.5");

  // Data that fails an item leaves it in its place.
  Lua(R"(view.objectsToFill = {"a"} view.totalCount = 3 view:RefillCells(0) view.totalCount = 2 view:RefreshCells())");
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("no element 1"), HasSubstr("no element 2"), HasSubstr("no element 1")));
  EXPECT_EQ(view->content->ChildCount(), 2);
  EXPECT_THAT(TakeLines(), testing::Contains("return 2"));
  Lua("view:ClearCells()");

  const int roots = static_cast<int>(SceneObject::Roots().size());
  view->Owner().DestroyImmediate();
  // The three items are in the pool, as roots of their own, and have to go with the view.
  EXPECT_EQ(SceneObject::Roots().size(), roots - 3);
}

TEST_F(LoopList, AnItemMayChangeTheListAsItIsSwitchedOn) {
  const struct {
    const char* deed;
    int start, end;
    bool isError = false;
  } cases[] = {
      {"view.totalCount = 4 view:RefreshCells()", 0, 4},
      {"view:RefillCells(20)", 20, 25},
      {"view:RefillCells(0)", 0, 5},  // and so again for ever
      {"view:ClearCells()", 0, 0},
      {"view:ClearCells() view.totalCount = 30 view:RefillCells(7)", 7, 12},
      {"view.vertical = false item.gameObject:DestroyImmediate()", 0, 2, true},
      {"view.vertical = false item.transform:SetParent(nil)", 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deed);
    Make({});
    // Only the item with index 2 acts, in the middle of the refill that switches it on. pcall
    // gives true on success, so comparing it with isError demands an error in just the last two
    // cases.
    Lua(fmt::format(R"(Client.Meddler.switchedOn = function(item) if item.ItemIndex == 2 then {} end end
                       list:UpdateScrollView(100, Client.Meddler)
                       assert(pcall(view.RefillCells, view, 0) ~= {}))",
                    c.deed, c.isError));
    Frames(3);
    EXPECT_EQ(view->ItemTypeStart(), c.start);
    // It may have taken in one more to cover the last spacing.
    EXPECT_NEAR(view->ItemTypeEnd(), c.end, c.end - c.start == 5);
    ASSERT_EQ(view->content->ChildCount(), view->ItemTypeEnd() - c.start);
    for (int i = 0; i < view->content->ChildCount(); ++i) {
      EXPECT_EQ(view->content->GetChild(i).GetComponent<LoopItem>()->ItemIndex, c.start + i);
    }
  }
  // Later tests in this process would otherwise call the script function left here.
  Meddler::switchedOn = nullptr;
}

TEST_F(LoopList, BadArgumentsWarn) {
  Make({.perLine = 3});
  // With three to a line, 7 is not the start of one: the refill warns but still begins there, so
  // the third child is 9. Likewise 100 leaves a single item in the last line, which the jump to
  // the end warns about.
  Fill(100, 7);
  EXPECT_EQ(view->content->GetChild(2).GetComponent<LoopItem>()->ItemIndex, 9);
  Lua("view:SrollToCell(5, 0) view:SrollToCell(-1, 100) list:RefreshScrollView(100)");
  EXPECT_THAT(TakeErrors(),
              ElementsAre("Grid will become strange since we can't fill items in the first line", "invalid speed 0",
                          "invalid index -1", "Grid will become strange since we can't fill items in the last line"));
}

TEST_F(LoopList, GoesWhereItIsSentWithoutMakingTheItemsOnTheWay) {
  for (const Shape& each : kShapes) {
    SCOPED_TRACE(fmt::format("{} {} {}", each.vertical, each.reversed, each.perLine));
    Make(each);
    // The objects are counted after Make, so that the view's own parts do not weigh in the check
    // at the end.
    const int count = 300000, axis = shape.vertical, made = Object::MadeCount();
    Lua(fmt::format("list:RefreshScrollView({})", count));
    Advance(1);
    // The jump goes to the far end, which is the first item in a reversed list. 410 is where a
    // line of 90 ends flush with the view.
    EXPECT_NEAR(shape.reversed ? PlaceOf(0) : PlaceOf(count - 1) - 410, 0, 0.1);
    EXPECT_NEAR(view->NormalizedPosition(axis), !shape.reversed, 1e-3);

    for (const float position : {0.5f, 0.f, 1.f}) {
      view->SetNormalizedPosition(axis, position);
      Frames();
      EXPECT_NEAR(view->ItemTypeStart(), position * count, 30);
    }
    // All three are multiples of 3, so each begins a line in the grids too. The first is reached
    // at once from the far end; the others are at most 30 lines away, 3000 at a speed of 3000,
    // which fits into the 1.5 seconds.
    for (const auto& [index, speed] : {std::pair(999, 1e9f), {1020, 3000}, {990, 3000}}) {
      view->SrollToCell(index, speed);
      Advance(1.5);
      EXPECT_NEAR(PlaceOf(index), shape.reversed ? 410 : 0, 0.1);
    }
    // At most 60 objects for single lines and 180 for grids, however many of the 300000 entries
    // were passed.
    EXPECT_LT(Object::MadeCount() - made, 4 * 15 * shape.perLine);
  }
}

TEST_F(LoopList, ItsScrollbarSpansTheWholeListAndMovesIt) {
  Make({});
  Add("Bar", {600, 0, 20, 500}, R"("Image": {}, "Scrollbar": {"direction": "TopToBottom"})");
  Scrollbar& bar = Get<Scrollbar>("Bar");
  Lua(R"(view.verticalScrollbar = find("Bar", "Scrollbar"))");
  Fill(100);
  // 500 of about 10,000, though only a few items exist.
  EXPECT_NEAR(bar.Size(), 0.05, 0.002);
  EXPECT_NEAR(bar.GetValue(), 0, 1e-3);

  bar.SetValue(0.5);
  Frames();
  EXPECT_NEAR(view->ItemTypeStart(), 47, 3);
  bar.SetValue(1);
  Frames();
  EXPECT_EQ(view->ItemTypeEnd(), 100);
  EXPECT_NEAR(PlaceOf(99), 410, 0.1);

  // The link works the other way too: moving the view has to carry the bar along.
  view->SetNormalizedPosition(1, 0.25);
  Frames();
  EXPECT_NEAR(bar.GetValue(), 0.25, 1e-3);
}

TEST_F(LoopList, ARefillThatReachesAnEndOfTheListPutsThatEndAgainstTheView) {
  for (const Shape& each : kShapes) {
    // Two lines short of the end, or five, which leave the view short of that end by less than a spacing.
    for (const auto& [fromEnd, lines] : {std::pair(false, 98), {true, 98}, {false, 95}, {true, 95}}) {
      SCOPED_TRACE(fmt::format("{} {} {}, {} lines, from the end {}", each.vertical, each.reversed, each.perLine, lines,
                               fromEnd));
      Make(each);
      // Nothing springs back, so the refill alone places the content.
      view->movementType = ScrollView::MovementType::Unrestricted;
      const int count = 100 * shape.perLine;
      Get<UIScrollView>("View").UpdateScrollView(count);
      // The offset counts from the side where the list begins, so reversing swaps the two calls.
      // That is why showsFirst compares fromEnd with reversed.
      fromEnd ? view->RefillCellsFromEnd(lines * shape.perLine) : view->RefillCells(lines * shape.perLine);
      Frames(3);
      const bool showsFirst = fromEnd != shape.reversed;
      ASSERT_EQ(showsFirst ? view->ItemTypeStart() : view->ItemTypeEnd(), showsFirst ? 0 : count);
      EXPECT_NEAR(showsFirst ? PlaceOf(0) : PlaceOf(count - 1), showsFirst ? 0 : 410, 0.1);
      // The content is 100 * 100 - 10 = 9990 long, so with its end against the view it begins at
      // 500 - 9990 = -9490.
      EXPECT_NEAR(Origin(), showsFirst ? 0 : -9490, 0.1);
    }
  }
}

TEST_F(LoopList, AListCutShortOfWhatItShowsShowsItsNewEnd) {
  for (const Shape& each : kShapes) {
    // Two lines take 190 and leave the view part empty, eight take 790 and overfill it. Either way
    // the list ends far before the lines in view, near 47, so none of the shown items may stay.
    for (const int lines : {2, 8}) {
      SCOPED_TRACE(fmt::format("{} {} {}, {} lines", each.vertical, each.reversed, each.perLine, lines));
      Make(each);
      view->movementType = ScrollView::MovementType::Unrestricted;
      Fill(100 * shape.perLine);
      view->SetNormalizedPosition(shape.vertical, 0.5);
      Frames();
      const int count = lines * shape.perLine;
      // The new count takes effect only with RefreshCells.
      view->totalCount = count;
      view->RefreshCells();
      Frames(3);
      ASSERT_EQ(view->ItemTypeEnd(), count);
      // A short list lies where it would after a refill: against the start of the view, or reversed against its end.
      if (lines == 2 && !shape.reversed) {
        EXPECT_NEAR(PlaceOf(0), 0, 0.1);
      } else {
        EXPECT_NEAR(PlaceOf(count - 1), 410, 0.1);
      }
    }
  }
}

TEST_F(LoopList, ARefreshThatShowsTheNewEndKeepsTheItemsThatStay) {
  // A refill from the end of a grid's list that does not fill its last line leaves the lines off the columns.
  const std::pair<Shape, const char*> cases[] = {{{}, "view:RefillCells(0)"},
                                                 {{.perLine = 3}, "view:SetScrollRectToEnd(100, Client.Talker)"},
                                                 {{.reversed = true, .perLine = 3}, "view:RefillCells(0)"}};
  for (const auto& [each, refill] : cases) {
    SCOPED_TRACE(refill);
    Make(each);
    Lua(fmt::format("list:UpdateScrollView(100, Client.Talker) {}", refill));
    view->SetNormalizedPosition(1, 0.5);
    Frames();
    // The grid cases warn about their unfilled line, which is not the point here.
    TakeErrors();
    const int start = view->ItemTypeStart(), end = view->ItemTypeEnd();
    const Ref<Transform> kept[] = {&view->content->GetChild(0), &view->content->GetChild(1)};
    TakeLines();
    // Exactly the first two shown items remain valid; they are the ones that have to survive as
    // the same objects.
    view->totalCount = start + 2;
    view->RefreshCells();

    const int first = view->ItemTypeStart();
    std::vector<std::string> heard;
    // First the items past the new end go, in rising order. Then the space above is filled
    // upwards, nearest first, so the indices fall from start - 1.
    for (int index = start + 2; index < end; ++index) heard.push_back(fmt::format("return {}", index));
    for (int index = start - 1; index >= first; --index)
      heard.insert(heard.end(), {"init", fmt::format("update {}", index)});
    EXPECT_THAT(TakeLines(), testing::ElementsAreArray(heard));
    // Filling back has to stop at the start of a line, even where the old first item was not one.
    EXPECT_EQ(first % shape.perLine, 0);
    EXPECT_EQ(&view->content->GetChild(start - first), kept[0].Get());
    EXPECT_EQ(&view->content->GetChild(start + 1 - first), kept[1].Get());
    EXPECT_NEAR(PlaceOf(start + 1), 410, 0.1);
    EXPECT_LT(PlaceOf(first), 0.1);
  }
}

TEST_F(LoopList, OnlyTheEndsOfTheListAreEdges) {
  Make({});
  view->movementType = ScrollView::MovementType::Clamped;
  Fill(30);
  // A pull of 300 moves the content by just that, though the items made at the start reach only a
  // little past the view: running out of made items must not count as an edge.
  mouse.Pull({100, 0}, {100, 400});
  EXPECT_NEAR(Origin(), -300, 0.01);
  mouse.Release();
  view->velocity.y = 20000;
  for (int frame = 0; frame < 30; ++frame) {
    Frames();
    // Thirty lines are 2990 long, so 2490 is as far as the content may go. It has to hold in each
    // frame, not just once the speed is spent.
    ASSERT_GE(Origin(), -2490.01);
  }
  EXPECT_NEAR(Origin(), -2490, 0.01);

  Fill(-1);
  // Thirty notches at a sensitivity of 100 go back 3000, or 30 lines, to index -30: without a
  // count, item 0 is no edge.
  mouse.Wheel({100, 100}, {0, 30});
  EXPECT_NEAR(PlaceOf(-30), 0, 60);
}

TEST_F(LoopList, CoversTheViewWithTheRightItemsThroughARandomRun) {
  std::mt19937 random(1);
  const auto point = [&] { return Vector2(random() % 500, random() % 500); };
  // Padding shows only at the ends of the list. Padded lines of one item take the length that it asks for.
  for (size_t run = 0; run < 2 * std::size(kShapes); ++run) {
    const Shape& each = kShapes[run % std::size(kShapes)];
    padded = run >= std::size(kShapes);
    Make(each);
    const bool sized = padded && shape.perLine == 1;
    // Picked from the padding in Make: top 30 and bottom 5 along a vertical list, left 20 and
    // right 40 along a horizontal one.
    const float padStart = padded ? shape.vertical ? 30 : 20 : 0, padEnd = padded ? shape.vertical ? 5 : 40 : 0;
    Sized::axis = shape.vertical;
    const auto setCount = [&](int count) {
      Get<UIScrollView>("View").UpdateScrollView(count, sized ? TypeInfo::Of<Sized>() : TypeInfo::Of<LoopItem>());
    };
    // Of the whole list, as laid out.
    const auto length = [&] {
      // Each line brings its length and a spacing, and the -10 takes off the one after the last:
      // three plain lines give 290.
      float total = padStart + padEnd - 10;
      for (int line = 0; line * shape.perLine < view->totalCount; ++line)
        total += (sized ? Sized::LengthOf(line) : 90) + 10;
      return total;
    };
    setCount(60);
    view->RefillCells(0);
    Frames();
    for (int step = 0; step < 120; ++step) {
      const int deed = random() % 11;
      SCOPED_TRACE(
          fmt::format("{} {} {} {}, step {}, deed {}", each.vertical, each.reversed, each.perLine, padded, step, deed));
      if (deed == 0) {
        view->movementType = static_cast<ScrollView::MovementType>(1 + random() % 2);
        // Whole lines only, since a refill from the end with a partly filled last line would put
        // the grid off its columns and break the place check below.
        const int lines = 1 + random() % 40, offset = random() % lines * shape.perLine;
        setCount(lines * shape.perLine);
        random() % 2 ? view->RefillCellsFromEnd(offset) : view->RefillCells(offset);
      } else if (deed == 10) {
        view->SrollToCell(random() % view->totalCount, 1000 + random() % 20000);
      } else if (deed == 1) {
        view->totalCount = 1 + random() % 120;
        view->RefreshCells();
      } else if (deed == 2) {
        view->SetNormalizedPosition(shape.vertical, random() % 101 / 100.f);
      } else if (deed == 3) {
        mouse.Wheel(point(), {0, static_cast<int>(random() % 41) - 20});
      } else {
        mouse.Drag(point(), point(), 1 + random() % 5);
      }
      // One step in four waits long enough for the movement to die down; the others are checked in
      // full motion.
      const bool rests = random() % 4 == 0;
      rests ? Frames(12, 0.5) : Frames(1 + random() % 6);

      const int start = view->ItemTypeStart(), end = view->ItemTypeEnd();
      ASSERT_EQ(view->content->ChildCount(), end - start);
      ASSERT_TRUE(start >= 0 && start < end && end <= view->totalCount);
      for (int index = start; index < end; ++index) {
        ASSERT_EQ(view->content->GetChild(index - start).GetComponent<LoopItem>()->ItemIndex, index);
        if (!sized) {
          // Sized lines have no common pitch, so there each item is checked against the end of the
          // one before it.
          ASSERT_NEAR(PlaceOf(index), Origin() + index / shape.perLine * 100, 0.1);
        } else if (index > start) {
          ASSERT_NEAR(PlaceOf(index), SpanOf(index - 1).second + 10, 0.1);
        }
      }
      // Where items go on, only a spacing may show. At an end, its padding, and nothing more once it has sprung back.
      const float atEnd = rests && length() > 500 ? 0.1 : INFINITY;
      ASSERT_LT(PlaceOf(start) - (start == 0 ? padStart : 0), start == 0 ? atEnd : 10.1);
      ASSERT_LT(500 - SpanOf(end - 1).second - (end == view->totalCount ? padEnd : 0),
                end == view->totalCount ? atEnd : 10.1);
      // Every item is in the content or, switched off, in the pool.
      const std::vector<Ref<SceneObject>> roots = SceneObject::Roots();
      ASSERT_TRUE(std::ranges::none_of(
          roots, [](const auto& root) { return root->IsActiveSelf() && root->Name() == "Item(Clone)"; }));
      // Pool and content together stay bounded, so items are used again rather than made anew.
      ASSERT_LT(roots.size() + end - start, 30 * shape.perLine);
    }
  }
}

}  // namespace
}  // namespace quorlen
