/*
 * Tests a camera that moves over a flat tiled map and must keep its view within the map's borders.
 * The fixture spawns two tiles and an orthographic camera; tests then jump, drag, pinch or fly it,
 * and compare its place and size. Zoom and position depend on each other, since a larger view
 * leaves less room to move.
 */
#include "scene/world/map_camera.h"

#include "lua/host/lua_service.h"
#include "platform/engine/input.h"
#include "support/game_test.h"
#include "support/near.h"

namespace quorlen {
namespace {

// The map is 40 by 20 units inside its borders, from (1, -2).
class WorldMap : public GameTest {
 protected:
  // At 100 pixels to a unit each tile is 10 units wide, so the tiles span x 0 to 44 and y -26 to
  // 0. The offsets cut off left, top, right and bottom, leaving x 1 to 41 and y -22 to -2.
  const Ref<MapCamera> map = Spawn(R"({"name": "World", "children": [
      {"name": "Tiles", "children": [
          {"name": "First", "components": {"Transform": {"localPosition": [5, -5, 0]},
                                           "SpriteRenderer": {"sprite": {"rect": [0, 0, 1000, 1000]}}}},
          {"name": "Last", "components": {"Transform": {"localPosition": [39, -21, 0]},
                                          "SpriteRenderer": {"sprite": {"rect": [0, 0, 1000, 1000]}}}}]},
      {"name": "Eye", "components": {"Transform": {"localPosition": [20, -10, -7]}, "Camera": {"orthographic": true},
                                     "MapCamera": {"_mapRoot": "../Tiles", "_borderOffset": [1, 2, 3, 4]}}}]})")
                                 ->GetComponentInChildren<MapCamera>();

  Vector3 Place() const { return map->GetTransform().Position(); }
  float Size() const { return map->GetComponent<Camera>()->orthographicSize; }
  void Drag(Vector2 delta) {
    PointerEventData data;
    data.delta = delta;
    map->Drag(data);
  }
};

TEST_F(WorldMap, JumpsAndDragsKeepTheViewInside) {
  // Scales 0 to 1 map to sizes 3.75 to 10, so 0.2 gives 5; 5 is clamped to 1, while -1 gives 4.75.
  // At size 3.75 half the 16:9 view is 6.667 wide, so the left-most x is 1 + 6.667.
  const struct {
    Vector3 to;
    float scale, size;
    Vector2 place;
  } cases[] = {{{20, -10, 3}, -1, 4.75f, {20, -10}},
               {{-99, 99, 0}, 0, 3.75f, {7.667f, -5.75f}},
               {{99, -99, 0}, 5, 10, {23.222f, -12}},
               {{20, -12, 0}, 0.2f, 5, {20, -12}}};
  for (const auto& c : cases) {
    map->SetPos(c.to, c.scale);
    Frames();
    EXPECT_FLOAT_EQ(Size(), c.size);
    EXPECT_THAT(Place(), IsAt(c.place.x, c.place.y, -7));
  }
  // At size 5 the 720 pixels of height show 10 units, 72 pixels each. The camera moves against the
  // drag: x by -1, y by +2.
  Drag({72, -144});
  EXPECT_THAT(Place(), IsAt(19, -10, -7));
  map->isDisable = true;
  Drag({72, 0});
  EXPECT_THAT(Place(), IsAt(19, -10, -7));
}

TEST_F(WorldMap, APinchEasesTheZoomAndBlocksDrags) {
  map->SetPos({20, -12, 0}, 1);
  Input::ReportTouch(0, {100, 100}, true);
  Input::ReportTouch(1, {200, 100}, true);
  Frames();
  Drag({50, 0});
  Input::ReportTouch(1, {300, 100}, true);
  Frames();
  // Doubling the finger distance from 100 to 200 aims at half the size, 10 to 5, but one frame
  // only gets to 9.75. The easing goes on after a finger lifts.
  EXPECT_FLOAT_EQ(Size(), 9.75f);
  Input::ReportTouch(1, {300, 100}, false);
  Advance(5);
  EXPECT_NEAR(Size(), 5, 1e-3);
  EXPECT_THAT(Place(), IsAt(20, -12, -7));
}

TEST_F(WorldMap, AFlightIgnoresOtherMovesAndCallsBackAtItsEnd) {
  int arrivals = 0;
  map->SetMovePos({99, -12, 0}, 1, 0, [&] { ++arrivals; });
  // Adding 10 would betray this second flight, which must be refused while the first is under way.
  map->SetMovePos({0, 0, 0}, 0.1f, 1, [&] { arrivals += 10; });
  Advance(0.5);
  Drag({500, 0});
  EXPECT_EQ(arrivals, 0);
  Advance(1);
  EXPECT_EQ(arrivals, 1);
  EXPECT_THAT(Place(), IsAt(34.333, -12, -7));
  EXPECT_FLOAT_EQ(Size(), 3.75f);

  LuaService::Set("map", map);
  // The flight outlives Lua, so its callback must be dropped rather than called.
  Lua("map:SetMovePos(Client.Vector3(0, 0, 0), 1, 0, function() error('too late') end)");
  LuaService::Uninit();
  Advance(2);
}

}  // namespace
}  // namespace quorlen
