/*
 * Runs a list that binds a fixed set of items to whichever cells are in view, and checks which
 * indices are bound, where they lie and what the handlers hear. Make builds the view and its
 * inactive item template, InitRendererList then creates the items, and only after that may Fill
 * set a count and render. Moving the content does not bind by itself, so a test renders by hand or
 * from onValueChanged. With a pitch of 100 in a view of 500, five lines fit exactly and a sixth
 * shows at offsets in between.
 */
#include <random>
#include <set>

#include "support_toolkit/canvas_test.h"
#include "ui/widgets/dynamic_infinity_list_render.h"

namespace quorlen {
namespace {

class GridList : public CanvasTest {
 protected:
  // A viewport 500 by 500 over cells of 90 with gaps of 10.
  void Make(bool vertical, int columns) {
    if (list) Get<Transform>("View").Owner().DestroyImmediate();
    // Content and cells hang from the top left in a vertical list and from the bottom left in a
    // horizontal one.
    const std::string corner = fmt::format(R"("anchorMin": [0, {0}], "anchorMax": [0, {0}])", int{vertical});
    Add("View", {0, 0, 500, 500},
        R"("Image": {}, "ScrollRect": {"content": "Port/Content", "horizontal": false, "vertical": false})", ".",
        fmt::format(R"(
        {{"name": "Item", "active": false, "components": {{
          "RectTransform": {{{0}, "pivot": [0, 0], "sizeDelta": [90, 90]}}, "Image": {{}}, "DynamicInfinityItem": {{}},
          "LuaMousePointClickHandlerInfinity": {{"dynamicInfinityItem": ".", "onPointerClick": "picked"}}}}}},
        {{"name": "Port", "components": {{"RectTransform": {{"pivot": [0, {1}], "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}}},
          "children": [{{"name": "Content", "components": {{
            "RectTransform": {{{0}, "pivot": [0, {1}], "sizeDelta": [500, 500]}},
            "DynamicInfinityListRender": {{"ScrollDir": {2}, "ColumnCount": {3}, "CellSize": [90, 90],
                                           "SpacingSize": [10, 10], "RenderGO": "../../Item"}}}}}}]}})",
                    corner, int{vertical}, 1 + vertical, columns));
    list = Get<DynamicInfinityListRender>("View/Port/Content");
    Lua(R"(list, scroll = find("View/Port/Content", "DynamicInfinityListRender"), find("View", "ScrollRect"))");
  }
  void Fill(int count) {
    list->SetDataCount(count);
    list->UpdateRender();
  }
  // A multiset, so that an index bound twice shows up twice. An item that is switched on without
  // an entry counts as -1.
  std::multiset<int> Shown() const {
    std::multiset<int> shown;
    for (const auto& item : list->Items()) {
      if (item->Owner().IsActiveSelf()) shown.insert(item->Index);
    }
    return shown;
  }

  Ref<DynamicInfinityListRender> list;
};

TEST_F(GridList, BindsWhatComesIntoViewAndNothingTwice) {
  Make(true, 1);
  // A render before InitRendererList passes quietly, whereas a count before it is an error that
  // names the missing call.
  Lua(R"(list:UpdateRender()
         fails("InitRendererList", list.SetDataCount, list, 1)
         list:InitRendererList(function(index) print("selected " .. index) end, function(index) print(index) end))");
  EXPECT_EQ(list->Items().size(), 6);
  Fill(20);
  EXPECT_THAT(TakeLines(), ElementsAre("0", "1", "2", "3", "4"));
  // The target counts from one: the third item, index 2, goes to the top. Indices 2 to 6 are then
  // in view, and since 2, 3 and 4 keep their items, only 5 and 6 are bound.
  Lua("list:LocateRenderItemAtTarget(3, 0) list:UpdateRender()");
  EXPECT_THAT(TakeLines(), ElementsAre("5", "6"));
  // A refresh binds all five again although nothing moved. Items[5] is the spare sixth item, so
  // its selection reports -1.
  Lua("list:RefreshDataProvider() list:UpdateRender() list.Items[0]:Select(false) list.Items[0]:Select() "
      "list.Items[5]:Select(true)");
  EXPECT_THAT(TakeLines(), ElementsAre("2", "3", "4", "5", "6", "selected 2", "selected -1"));

  // The third handler runs once for each of the six items. 99 is past the end, so the move stops
  // at the last full view: 2000 of content less 500 is 1500, which shows 15 to 19. No render is
  // called here, and the items keep 2 to 6 until the move arrives.
  Lua("list:InitRendererList(nil, nil, print) list:LocateRenderItemAtTarget(99, 0.3)");
  EXPECT_EQ(TakeLines().size(), 6);
  Advance(0.2);
  EXPECT_THAT(Shown(), ElementsAre(2, 3, 4, 5, 6));
  Advance(0.2);
  EXPECT_THAT(Shown(), ElementsAre(15, 16, 17, 18, 19));

  Fill(2);
  list->UpdateRender();
  EXPECT_THAT(Shown(), ElementsAre(0, 1));
  // Two cells fit into the view, so there is nothing to scroll.
  EXPECT_EQ(LuaText("return scroll.vertical"), "False");
}

TEST_F(GridList, AHandlerMayChangeTheListAndRenderAgain) {
  // A new count alone frees every item, and the entries that were left to bind wait for the next render.
  const std::pair<const char*, std::multiset<int>> cases[] = {
      {"list:SetDataCount(2) list:UpdateRender()", {0, 1}},
      {"list:LocateRenderItemAtTarget(11, 0) list:UpdateRender()", {10, 11, 12, 13, 14}},
      {"list:SetDataCount(30)", {-1, -1}}};
  for (const auto& [change, shown] : cases) {
    SCOPED_TRACE(change);
    Make(true, 1);
    Lua(fmt::format("list:InitRendererList(nil, function(index) if index == 2 then {} end end)", change));
    Fill(20);
    EXPECT_EQ(Shown(), shown);
  }
}

TEST_F(GridList, BadSettingsAreErrors) {
  Make(true, 0);
  // A spacing of -90 cancels the cell of 90 and leaves a pitch of zero. Later the column count
  // grows after the items were made: 2147483647 entries then fill two lines, of which five cells
  // each are in view, ten against the six items made for one column.
  Lua(R"(fails("ColumnCount", list.InitRendererList, list)
         list.ColumnCount, list.SpacingSize = 1, {x = 0, y = -90}
         fails("SpacingSize", list.InitRendererList, list)
         list.SpacingSize = {x = 0, y = 10}
         list:InitRendererList()
         list.ColumnCount = 1 << 30
         list:SetDataCount(0x7FFFFFFF)
         fails("Error：GetNullDynmicItem", list.UpdateRender, list))");
}

TEST_F(GridList, ItemsTellTheirWindowAndItsScriptTheirIndex) {
  Make(true, 3);
  // The template gets its key before InitRendererList, so that the items made from it carry one
  // too.
  Lua(R"(local key = find("View/Item", "Image").gameObject:AddComponent(Client.DynamicUILittleElement)
         key._rawKey, key._target = "cell{0}", key.transform
         list:InitRendererList(nil, nil, function(_, item)
           item:GetComponent(Client.LuaMousePointClickHandlerInfinity):OnInit{picked = function(index, id) print(index .. " " .. id) end}
         end))");
  Fill(1);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no window")));
  const UIEntity& window = *canvas->AddComponent<UIEntity>();
  Fill(10);
  // Ten entries in three columns make four lines, and the gap after the last line counts.
  EXPECT_EQ(list->GetRectTransform().GetRect().height, 400);
  EXPECT_EQ(window.GetElement("cell5").Get(), &list->Items()[4]->GetTransform());
  // 350 from the bottom is 150 from the top, so this is the second line and second column: 1 * 3 +
  // 1 = index 4. Its id and its key count from one, hence 5 and cell5.
  mouse.Click({150, 350});
  EXPECT_THAT(TakeLines(), ElementsAre("4 5"));

  Lua(R"(canvas:AddComponent(Client.LuaMousePointClickHandlerInfinity):OnInit{})");
  EXPECT_THAT(TakeErrors(), ElementsAre("dynamicInfinityItem is null"));
}

TEST_F(GridList, ShowsExactlyTheCellsInViewThroughARandomRun) {
  // A fixed seed, so a failing step comes back on the next run.
  std::mt19937 random(7);
  const auto point = [&] { return Vector2(random() % 500, random() % 500); };
  // Seven columns are more than the view shows across.
  for (const auto& [vertical, columns] : {std::pair(true, 3), {false, 3}, {true, 7}}) {
    Make(vertical, columns);
    Lua("list:InitRendererList() scroll.onValueChanged:Add(function() list:UpdateRender() end)");
    Fill(200);
    // A view's moves before its first layout go unreported.
    Frames();
    for (int step = 0; step < 300; ++step) {
      switch (random() % 6) {
        case 0:
          Fill(random() % 400);
          break;
        case 1:
          list->LocateRenderItemAtTarget(random() % 100, 0);
          break;
        default:
          mouse.Drag(point(), point(), 1 + random() % 5);
      }
      Frames(1 + random() % 8);

      const Vector2 offset = list->GetRectTransform().AnchoredPosition();
      // The expected place is worked out apart from the list. In a vertical list of three columns,
      // index 4 lies at (100, -190): a cell hangs from the top but is placed by its bottom left
      // corner.
      const auto placeOf = [&](int i) {
        return vertical ? Vector2(i % columns * 100, -90 - i / columns * 100)
                        : Vector2(i / columns * 100, i % columns * 100);
      };
      const Rect window = vertical ? Rect{0, -500 - offset.y, 500, 500} : Rect{-offset.x, 0, 500, 500};
      std::multiset<int> due;
      for (int i = 0; i < list->AllItemCount(); ++i) {
        if (Overlap({placeOf(i).x, placeOf(i).y, 90, 90}, window)) due.insert(i);
      }
      // An entry missing, bound twice or left over out of view breaks the match, as does an item
      // that is on without an entry.
      ASSERT_EQ(Shown(), due) << "step " << step;
      for (const auto& item : list->Items()) {
        ASSERT_TRUE(item->Index < 0 || item->GetRectTransform().AnchoredPosition() == placeOf(item->Index));
      }
    }
    // Still the six lines made at the start, so no step added or lost an item.
    EXPECT_EQ(list->GetTransform().ChildCount(), 6 * columns);
  }
}

}  // namespace
}  // namespace quorlen
