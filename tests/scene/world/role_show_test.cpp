/*
 * Tests figures that walk in a loop along paths read from text files, pausing and turning on the
 * way. Start writes the path files and spawns a manager with one figure for each; the tests then
 * advance time and compare positions, facing and animations. Most expected places follow from path
 * length and speed alone.
 */
#include "scene/world/role_show.h"

#include "support/game_test.h"
#include "support/near.h"

namespace quorlen {
namespace {

class Walks : public GameTest {
 protected:
  // One figure for each path, standing at (9, 9, 9). An empty text is a missing file.
  std::vector<Ref<RoleShowData>> Start(const std::vector<std::string>& paths) {
    std::string figures;
    for (const std::string& path : paths) {
      // The count runs on through repeated calls in one test, so a path meant to be missing never
      // finds a file from an earlier call.
      const std::string name = std::to_string(++_count);
      if (!path.empty()) WriteAsset("Assets/AssetsPackages/roleMoveConfigs/" + name + ".txt", path);
      figures += fmt::format(R"({}{{"name": "", "components": {{"Transform": {{"localPosition": [9, 9, 9]}},
          "Animation": {{"clips": [{{"name": "walk", "loop": true}}, {{"name": "rest", "loop": true}}]}},
          "RoleShowData": {{"scriptName": "{}"}}}}}})",
                             figures.empty() ? "" : ",", name);
    }
    return Spawn(R"({"name": "", "components": {"RoleShowManger": {}}, "children": [)" + figures + "]}")
        ->GetComponentsInChildren<RoleShowData>();
  }

 private:
  int _count = 0;
};

TEST_F(Walks, AFigureLoopsPausesTurnsAndCarriesTimeOverCorners) {
  const auto figure = Start({R"({"aniName": "walk", "moveSpeed": 1, "other": 1,
      "pathList": [{"x": 0}, {"x": 2.01}, {"x": 2.01, "z": 2}, {"y": 1, "z": 2}],
      "stayList": [{"pathIndex": 2, "stayTime": 3, "aniName": "rest", "doRotate": true, "rotTarget": {"y": 90}}]})"})
      [0];
  const Transform& place = figure->GetTransform();
  Advance(2.02);
  // The corner at x 2.01 is reached after 2.01 seconds, and the remaining 0.01 is spent on the
  // next leg instead of being lost.
  EXPECT_NEAR(place.Position().z, 0.01, 1e-4);
  EXPECT_TRUE(figure->ani->IsPlaying("walk"));
  Advance(2.6);
  // The figure arrives at 4.01 seconds and rests until 7.01; at 4.62 it has already turned to the
  // 90 degrees asked for.
  EXPECT_THAT(place.Position(), IsAt(2.01, 0, 2));
  EXPECT_THAT(place.Forward(), IsAt(1, 0, 0));
  EXPECT_TRUE(figure->ani->IsPlaying("rest"));
  Advance(3.4);
  // This leg also climbs by 1, yet the figure stays upright and faces level along -x.
  EXPECT_THAT(place.Forward(), IsAt(-1, 0, 0));
  Advance(4.48);
  // The sloping leg takes 2.245 seconds and the way back to the start 2.236, so the second round
  // begins at about 11.49. At 12.5 the figure is 1.01 along it.
  EXPECT_THAT(place.Position(), IsAt(1.01, 0, 0));
}

TEST_F(Walks, PathsThatTakeNoTimeLeaveTheirFiguresStanding) {
  // Carrying left-over time over corners could go round such paths without end: a single point,
  // equal points at speed 0, or a gap of 0.001 at speed 1e30.
  const auto figures =
      Start({"{}", R"({"pathList": [{"x": 1}]})", R"({"pathList": [{"x": 1}, {"x": 1}], "moveSpeed": 0})",
             R"({"pathList": [{"x": 1}, {"x": 1.001}], "moveSpeed": 1e30})"});
  Frames(3);
  EXPECT_THAT(figures[0]->GetTransform().Position(), IsAt(9, 9, 9));
  for (int i = 1; i < 4; ++i) EXPECT_THAT(figures[i]->GetTransform().Position(), IsAt(1, 0, 0));
}

TEST_F(Walks, ABadPathStopsTheSetUpThere) {
  const std::string good = R"({"pathList": [{"x": 0}, {"x": 5}]})";
  for (const char* bad : {"", "{", R"({"stayList": [{"pathIndex": 1}, {"pathIndex": 1}]})"}) {
    const auto figures = Start({good, bad, good});
    Advance(1);
    EXPECT_THAT(TakeErrors(), testing::Contains("名称错误"));
    // Figures are set up in order: the one before the bad path walks, at a default speed of 1, and
    // the one after it is never placed.
    EXPECT_THAT(figures[0]->GetTransform().Position(), IsAt(1, 0, 0));
    EXPECT_THAT(figures[2]->GetTransform().Position(), IsAt(9, 9, 9));
  }
}

}  // namespace
}  // namespace quorlen
