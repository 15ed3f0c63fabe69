/*
 * Drives the small test benches of the scenes: one that places effects named by typed commands,
 * several that do their work as soon as they run, and one that computes the centre of a polygon.
 * The tests set the fields or JSON a person would fill in, run frames or call the click handlers,
 * and then look at the resulting object tree.
 */
#include "scene/harnesses/harnesses.h"

#include "support/game_test.h"
#include "support/near.h"

namespace quorlen {
namespace {

TEST_F(GameTest, FightTestPlacesTheEffectsThatItsCommandsName) {
  struct Bench : FightTest {
    // Stands in for asset loading: it gives an empty object named after the path behind "skill/",
    // whose length is the 6. The placed names thus show which path was asked for, and "(Clone)"
    // that a copy was placed.
    Ref<SceneObject> DoLoad(const std::string& path) override {
      return SceneObject::Create(path.substr(path.find("skill/") + 6));
    }
  };
  const auto bench = SceneObject::Create()->AddComponent<Bench>();
  bench->Parents = {Spawn(R"({"name": "", "children": [{"name": "a"}, {"name": "b"}]})")};
  Frames();
  bench->_buffStr = "0|7";
  bench->OnClickCreateBuff();
  // Commands are split at "@", and their fields are parent, skill and count. "0|1|" leaves the
  // count empty and reaches only child a; "0|22|2" reaches a and b.
  bench->_skiStr = "0|1|@0|22|2";
  bench->OnClickCreateSki(false);
  std::vector<std::string> placed;
  for (const Transform* child : bench->Parents[0]->GetTransform().Children()) {
    for (const Transform* effect : child->Children()) placed.push_back(child->Name() + " " + effect->Name());
  }
  EXPECT_THAT(placed, ElementsAre("a buff/buff_07.prefab(Clone)", "a skill_001/skill_001_hit.prefab(Clone)",
                                  "a skill_022/skill_022_hit.prefab(Clone)", "b buff/buff_07.prefab(Clone)",
                                  "b skill_022/skill_022_hit.prefab(Clone)"));
  // In turn: no fields, a parent beyond the single one, a skill that is no number, and a count
  // above the two children.
  for (const char* bad : {"", "1|1|1", "0|x|1", "0|1|3"}) {
    bench->_skiStr = bad;
    EXPECT_THROW(bench->OnClickCreateSki(true), Error) << bad;
  }
}

TEST_F(GameTest, TheSmallBenchesDoTheirOneJob) {
  WriteAsset("Assets/panels/Privacy.prefab",
             R"({"name": "Privacy", "components": {"Transform": {"localPosition": [1, 1, 1]}}})");
  Spawn(R"({"name": "", "components": {"Transform": {"localPosition": [1, 2, -3]}, "Camera": {}}})")
      ->SetName("fightCamera");
  const auto bench = Spawn(R"({"name": "", "children": [{"name": "Target"}], "components": {"TestAtlas": {"sprite": {}},
      "JobForFight": {}, "TestGameStart": {"canvas": "."}, "TestPosition": {"change": true, "target": "Target"}}})");
  Frames();
  EXPECT_THAT(TakeLines(), testing::Contains("21"));
  EXPECT_FALSE(bench->GetComponent<TestAtlas>()->GetSprite());
  // The target has taken the camera's position, and the panel has lost the (1, 1, 1) stored in its
  // prefab.
  EXPECT_THAT(bench->GetTransform().GetChild(0).Position(), IsAt(1, 2, -3));
  EXPECT_THAT(bench->GetTransform().GetChild(1).LocalPosition(), IsAt(0, 0, 0));
}

TEST_F(GameTest, CenterPoints) {
  const auto bench = SceneObject::Create()->AddComponent<TestPosition>();
  // Points that enclose no area need their own answers: none gives zero, one gives itself, a last
  // point repeating the first gives the middle of the other two, and a straight line gives zero.
  // The 5 by 7 rectangle shows rounding to even: 2.5 becomes 2 and 3.5 becomes 4.
  const std::pair<std::vector<Vector3>, Vector2> cases[] = {{{}, {0, 0}},
                                                            {{{1.5, 2, 9}}, {1.5, 2}},
                                                            {{{0, 0, 0}, {3, 1, 0}, {0, 0, 0}}, {1.5, 0.5}},
                                                            {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {0, 0}},
                                                            {{{0, 0, 0}, {5, 0, 0}, {5, 7, 0}, {0, 7, 0}}, {2, 4}}};
  for (const auto& [points, center] : cases) EXPECT_EQ(bench->GetCenterPoint(points), center);
  EXPECT_EQ(ErrorOf([&] { bench->GetCenterPoint(std::nullopt); }), "获取多边形中心点坐标时传入的参数为空。");
}

}  // namespace
}  // namespace quorlen
