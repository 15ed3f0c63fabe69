/*
 * Checks a map-authoring component against a small scene opened for editing: the guides it draws,
 * the Lua table it writes, the JSON it reads back and what a failed export leaves on disk. The
 * fixture writes and opens the scene, then hands each test the live component. An export is
 * requested through a flag and carried out while frames run, so its outcome is read from the log
 * and the file.
 */
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/editing/editing_view.h"
#include "scene/battle/map_battle_editor.h"
#include "support_render/drawing_test.h"

namespace quorlen {
namespace {

class MapTool : public DrawingTest {
 protected:
  // The working directory is process-wide; moving it makes relative paths resolve in the scratch
  // folder. Big cells are numbered 0 to 49, so -1 and 50 in the start lists lie off the map, and
  // drawing and exporting must still work.
  MapTool() : DrawingTest(400, 300) {
    std::filesystem::current_path(scratch.Path());
    WriteAsset("Assets/Field.scene", R"({"objects": [
        {"name": "Anchor", "components": {"Transform": {"localPosition": [1, 0.1, -3]}, "Camera": {"fieldOfView": 40}}},
        {"name": "Eye", "components": {"FightCameraNew": {"_trans": ["/Anchor"], "PlayAnim1": true}}},
        {"name": "Ground", "components": {"Transform": {"localPosition": [10, -1, 5], "localScale": [20, 1, 10]},
                                          "MeshRenderer": {"shape": "Plane", "color": "#000000"}}},
        {"name": "Map", "components": {"MapBattleEditor": {
            "mapWidth": 20, "mapHeight": 10, "gridSize": 1, "bigGridWidth": 2, "bigGridHeight": 2, "showIdx": true,
            "initPosOwn": [0, -1], "initPosEnemy": [9, 50], "fightCamera": "/Eye", "mapName_shamo": true}}}]})");
    view = EditingView::Open("Assets/Field.scene");
    tool = SceneObject::FindComponent<MapBattleEditor>();
  }

  void Save() {
    tool->saveData = true;
    Frames();
  }

  Ref<EditingView> view;
  Ref<MapBattleEditor> tool;
  const std::string exported = scratch.Path("scripts/fight/fightMapConstShaMo.lua");
};

TEST_F(MapTool, DrawsItsGuidesWhileNothingPlays) {
  tool->showIdx = false;
  const Bitmap picture = Draw();
  const auto at = [&](Vector3 world) {
    const Vector3 point = view->WorldToScreenPoint(world);
    return picture.At(ToInt(point.x), ToInt(point.y));
  };
  // Big cells are 2 by 2, ten to a row, so start cell 0 covers x 0 to 2 and start cell 9 covers x
  // 18 to 20. The line at x 10 is a big cell's edge, the one at x 9 only a small cell's, and 9.5
  // misses both.
  EXPECT_THAT(at({0.5f, 0, 1.5f}), IsColor(0, 0, 200, 56));
  EXPECT_THAT(at({18.5f, 0, 1.5f}), IsColor(200, 0, 0, 56));
  EXPECT_THAT(at({10, 0, 2.5f}), IsColor(255, 0, 0));
  EXPECT_THAT(at({9, 0, 2.5f}), IsColor(0, 255, 0));
  EXPECT_THAT(at({9.5f, 0, 2.5f}), IsColor(0, 0, 0));

  // Big cell 12 has its ones at the centre of its cell 64; big cell 10 its tens 2 units left of its cell 60, off the
  // map.
  tool->showIdx = true;
  const Bitmap numbered = Draw();
  // The second point is the centre of cell 24, which is 1 * 20 + 4, in big cell 2.
  for (const Vector3& icon : {Vector3(4.5f, 0, 3.5f), Vector3(4.5f, 0, 1.5f)}) {
    const Vector3 point = view->WorldToScreenPoint(icon);
    int changed = 0;
    for (int y = ToInt(point.y) - 8; y <= ToInt(point.y) + 8; ++y) {
      for (int x = ToInt(point.x) - 8; x <= ToInt(point.x) + 8; ++x) changed += numbered.At(x, y) != picture.At(x, y);
    }
    EXPECT_GT(changed, 10) << icon.x;
  }
  EXPECT_TRUE(tool->fightCamera->PlayAnim1);
}

TEST_F(MapTool, ExportsALuaTable) {
  Save();
  EXPECT_FALSE(tool->saveData);
  const std::vector<std::string> lines = TakeLines();
  ASSERT_THAT(lines, ElementsAre(HasSubstr("\"mapWidth\""), "保存成功！！！！！！！" + exported));
  // The file is a chunk that returns a table, so a function wraps it. Lua lists count from 1 but
  // the stored indices from 0: entry 22 holds index 21, which is 1 * 20 + 1, hence column 1, row
  // 1.
  Lua("map = (function() " + ReadFile(exported) + R"( end)()
      assert(#map.gridInfo == 200 and #map.bigGridInfo == 50 and map.skillTestMode == false)
      assert(table.concat(map.bigGridInfo[12].childsIdx, " ") == "42 43 62 63" and map.gridInfo[64].bigGridIdx == 11)
      local cell = map.gridInfo[22]
      assert(cell.gridIdx == 21 and cell.gridPos.x == 1 and cell.gridPos.z == 1 and cell.realPos.z == 1.5)
      assert(map.camConst.camPos[1].y == 0.1 and map.camConst.fieldOfView[1] == 40 and map.camConst.beginStayTime == 3))");

  tool->jsonPath = scratch.Write("map.json", lines[0]);
  tool->ReadJson();
  tool->jsonPath = scratch.Write("bad.json", R"({"gridInfo": 3})");
  EXPECT_THAT(ErrorOf([&] { tool->ReadJson(); }), HasSubstr("bad.json"));
}

TEST_F(MapTool, AFailedExportLeavesTheOldFileWhole) {
  scratch.Write("scripts/fight/fightMapConstShaMo.lua", "old");
  // The changes add up, as nothing undoes them between cases: the third switches mapName_shamo
  // back on, the fourth repairs gizmosPos, and the fifth must report its cells while fightCamera
  // is still nil. With a null error only the file is compared.
  const std::pair<const char*, const char*> cases[] = {
      {"map.mapName_yewai = true", "只能选择一个"},
      {"map.mapName_yewai, map.mapName_shamo = false, false", "请选择"},
      {"map.mapName_shamo, map.gizmosPos = true, Client.Vector3(0 / 0, 0, 0)", "nan"},
      {"map.gizmosPos, map.fightCamera = Client.Vector3(0, 0, 0), nil", "fightCamera"},
      {"map.mapWidth = 2000000000", "cells"},
      {"map.bigGridWidth = 0", nullptr}};
  Lua("map = Client.SceneObject.Find('Map'):GetComponent(Client.MapBattleEditor)");
  for (const auto& [change, error] : cases) {
    SCOPED_TRACE(change);
    Lua(change);
    Save();
    // A failed export must not be tried again on later frames: that would add a second error where
    // exactly one is expected.
    Frames();
    if (error) {
      EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(error)));
    }
    EXPECT_EQ(ReadFile(exported), "old");
  }

  // Now the map is sound, but the disk fills up half-way through the file.
  Lua("map.mapWidth, map.bigGridWidth, map.fightCamera = 20, 2, "
      "Client.SceneObject.Find('Eye'):GetComponent(Client.FightCameraNew)");
  rlimit room{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &room), 0);
  // Only the soft limit drops, so that it can be raised again afterwards. SIGXFSZ has to be
  // ignored, or its default action would end the process instead of letting the write fail.
  const rlimit full{100, room.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  Save();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(exported)));
  EXPECT_EQ(ReadFile(exported), "old");
  // A single entry means that no partial file stays beside the old one.
  EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(scratch.Path("scripts/fight"))), 1);
  Save();
  EXPECT_THAT(ReadFile(exported), testing::StartsWith("return{"));
}

}  // namespace
}  // namespace quorlen
