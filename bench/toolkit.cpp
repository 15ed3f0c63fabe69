/*
 * Checks that the UI does no work for what has not changed and that long lists cost no more than
 * short ones. Two benchmarks fill a grid with 1,000 labels or images and read counters of
 * allocations, rebuilds and draw calls; two others scroll virtual lists and count the objects
 * made. Each game first runs frames or fills its list, so that the building done once stays out of
 * the counts. The counters only ever serve as differences between two readings, except for the
 * draw calls, which are read directly after a frame.
 */
#include "bench.h"
#include "platform/engine/input.h"
#include "platform/render/display.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/text.h"
#include "support/game.h"
#include "ui/widgets/dynamic_infinity_list_render.h"
#include "ui/widgets/recycle_view.h"

namespace quorlen::bench {
namespace {

Transform& MakeCanvas(Game& game) {
  return game.Spawn(R"({"name": "Canvas", "components": {"Canvas": {}, "GraphicRaycaster": {}, "EventSystem": {}}})")
      ->GetTransform();
}

// 1,000 of them, all on the screen.
template <class T>
std::vector<Ref<T>> FillGrid(Game& game) {
  Display::Open(true);
  // Cells of 30 by 28 fit 1200 / 30 = 40 times across and 700 / 28 = 25 times down, which is
  // exactly the 1,000 made below; more or bigger cells would run out of the grid.
  Transform& grid = game.Spawn(R"({"name": "Grid", "components": {"RectTransform": {"sizeDelta": [1200, 700]},
                                   "GridLayoutGroup": {"cellSize": [30, 28]}}})",
                               &MakeCanvas(game))
                        ->GetTransform();
  std::vector<Ref<T>> cells(1000);
  for (Ref<T>& cell : cells) cell = SceneObject::Create("Cell", &grid)->AddComponent<T>();
  return cells;
}

const Benchmark kLabels("1,000 labels", [] {
  Game game;
  const std::vector<Ref<Text>> labels = FillGrid<Text>(game);
  for (const Ref<Text>& label : labels) label->SetText("42");
  Input::ReportMouseMove({400, 300});
  // The first frames build the meshes and layouts, so they have to pass before the counters are
  // read.
  game.Frames(5);

  const int64_t meshes = Graphic::RebuildCount(), layouts = Layout::RebuildCount();
  // Counts calls of operator new only, which leaves out what a graphics driver takes with plain
  // malloc.
  AtMost("allocations outside the driver in 100 unchanged frames", OwnAllocations([&] { game.Frames(100); }), 0);
  AtMost("meshes and layouts rebuilt in them", Graphic::RebuildCount() - meshes + Layout::RebuildCount() - layouts, 0);
  labels[500]->SetText("7");
  game.Frames();
  // Counts from the reading taken before the 100 unchanged frames, so a rebuild in those would
  // show here too.
  AtMost("meshes rebuilt when one label changes", Graphic::RebuildCount() - meshes, 1);
});

const Benchmark kImages("1,000 images", [] {
  Game game;
  const Ref<Texture> atlas = Asset::Create<Texture>(Bitmap(100, 100));
  int place = 0;
  for (const Ref<Image>& image : FillGrid<Image>(game)) {
    // Each image gets its own sprite, but all on one texture. The operators run from left to
    // right: place 23 gives 3 * 10 = 30, the square from x 30 to 40 of the 100 wide atlas.
    image->SetSprite(Asset::Create<Sprite>(atlas, Rect{place++ % 10 * 10.f, 0, 10, 10}));
  }
  game.Frames();
  AtMost("draw calls for the sprites of one atlas", Display::DrawCalls(), 1);
  AtLeast("the same, so that they were drawn", Display::DrawCalls(), 1);
});

// Down and up again, at a steady speed.
void Scroll(Game& game, ScrollView& view, int frames) {
  // The speed is set anew each frame, so that it does not die away. Of 400 frames, 200 go one way
  // and 200 back, which leaves the view near its start for the next round.
  for (int frame = 0; frame < frames; ++frame) {
    view.velocity.y = frame < frames / 2 ? 1000 : -1000;
    game.Frames();
  }
}

const Benchmark kGridList("grid list", [] {
  Game game;
  // "Item" is an inactive template. Paths start at the object that holds the component: from
  // Content, "../../Item" goes up over Port to View and down to Item.
  const Ref<ScrollRect> view = game.Spawn(R"({"name": "View", "components": {"RectTransform": {"sizeDelta": [500, 500]},
      "ScrollRect": {"content": "Port/Content"}}, "children": [
      {"name": "Item", "active": false, "components": {"Image": {}, "DynamicInfinityItem": {}}},
      {"name": "Port", "components": {"RectTransform": {"sizeDelta": [500, 500]}}, "children": [{"name": "Content", "components": {
        "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]},
        "DynamicInfinityListRender": {"CellSize": [100, 100], "ColumnCount": 2, "RenderGO": "../../Item"}}}]}]})",
                                          &MakeCanvas(game))
                                   ->GetComponent<ScrollRect>();
  DynamicInfinityListRender& list = *view->content->GetComponent<DynamicInfinityListRender>();
  list.InitRendererList(nullptr, nullptr, nullptr);
  view->onValueChanged.Add([&](Vector2) { list.UpdateRender(); });
  // `count` is captured by value, because the returned Action outlives this call; the rest belongs
  // to the benchmark and may be captured by reference.
  const auto scrollThrough = [&](int count) -> Action {
    return [&, count] {
      list.SetDataCount(count);
      Scroll(game, *view, 400);
    };
  };
  // Read after InitRendererList, so what that makes is left out, while the change between 100 and
  // 1,000,000 entries is counted.
  const int made = Object::MadeCount();
  AtMost("scrolling 1,000,000 entries / 100", Ratio(scrollThrough(1000000), scrollThrough(100)), 1.5);
  AtMost("objects made while scrolling", Object::MadeCount() - made, 0);
});

const Benchmark kLoopList("loop list", [] {
  Game game;
  const Ref<RecycleView> view =
      game.Spawn(R"({"name": "View", "components": {"RectTransform": {"sizeDelta": [500, 500]},
      "RecycleVerticalView": {"content": "Content", "totalCount": 10000, "prefabSource": {"prefab": "Item"}}}, "children": [
      {"name": "Item", "active": false, "components": {"Image": {}, "LayoutElement": {"preferredHeight": 60}}},
      {"name": "Content", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]},
        "VerticalLayoutGroup": {}, "ContentSizeFitter": {"verticalFit": "PreferredSize"}}}]})",
                 &MakeCanvas(game))
          ->GetComponent<RecycleView>();
  // Begins in the middle of the 10,000 entries, which leaves room both ways. The 200 frames after
  // it let the view make the cells it needs before the count.
  view->RefillCells(5000);
  Scroll(game, *view, 200);
  const int made = Object::MadeCount();
  Scroll(game, *view, 4000);
  AtMost("objects made in 4,000 frames of steady scrolling", Object::MadeCount() - made, 0);
});

}  // namespace
}  // namespace quorlen::bench
