/*
 * Checks the components that show a battle: cameras, lighting, moving units, their bars and
 * portraits, and a pop-up. Each test spawns a small scene from JSON, starts the component by a
 * flag or a call, and advances frames to a moment with a known result. Timing matters throughout,
 * since most of these components work in steps per frame and several expected values follow from
 * the number of steps.
 */
#include "platform/toolkit/image.h"
#include "scene/battle/fight_behaviours.h"
#include "scene/battle/fight_cameras.h"
#include "scene/battle/fight_hud.h"
#include "support/near.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

using BattleView = CanvasTest;

TEST_F(BattleView, TheOpeningShotWaitsThenFliesByItsAnchors) {
  // The anchors differ in position and in heading, so each stage can be told from where the eye
  // is. Paths in `_trans` are relative to the eye.
  const auto shot = Spawn(R"({"name": "Rig", "children": [
      {"name": "A", "components": {"Transform": {"localPosition": [0, 9, 0], "localRotation": [0, 350, 0]}}},
      {"name": "B", "components": {"Transform": {"localPosition": [4, 5, 0], "localRotation": [0, 10, 0]}}},
      {"name": "C", "components": {"Transform": {"localPosition": [8, 1, 0], "localRotation": [30, 10, 0]}}},
      {"name": "Eye", "components": {"FightCameraNew": {"_trans": ["../A", "../B", "../C"], "animStay": 1}}}]})")
                        ->GetComponentInChildren<FightCameraNew>();
  const Transform& eye = shot->GetTransform();
  shot->PlayAnim2 = true;
  // The shot has to stay on the first anchor for this long before it moves.
  Advance(2.9);
  EXPECT_THAT(eye.Position(), IsAt(0, 9, 0));
  Advance(0.4);
  // The turn from 350 to 10 degrees must go through 0. There the heading stays within 10 degrees
  // of forward and z is at least cos(10) = 0.985, while the long way round would point the eye
  // backwards.
  EXPECT_GT(eye.Forward().z, 0.98);
  Advance(1.2);
  EXPECT_THAT(eye.Position(), IsAt(4, 5, 0));
  Advance(1.6);
  EXPECT_THAT(eye.Position(), IsAt(8, 1, 0));
  EXPECT_THAT(eye.EulerAngles(), IsAt(30, 10, 0));

  // Setting the flag again starts from the first anchor, wherever the last shot ended.
  shot->PlayAnim1 = true;
  Frames();
  EXPECT_THAT(eye.Position(), IsAt(0, 9, 0));
  Advance(4);
  // Four seconds in, this shot is halfway between B at x 4 and C at x 8.
  EXPECT_NEAR(eye.Position().x, 6, 0.1);

  // With one anchor left the shot can start, and the error appears only when the wait is over and
  // the second is needed.
  shot->_pos.resize(1);
  shot->PlayAnim1 = true;
  Advance(3.1);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no anchor 2")));
}

TEST_F(BattleView, TheDragCameraMovesOnlyWhileDraggedAndStaysInBounds) {
  const auto camera = Spawn(R"({"name": "Eye", "components": {"Camera": {}, "FightCamera": {
      "_minXDown": -50, "_maxXUp": -40, "_minZRight": -60, "_maxZLeft": -50, "_Lerpspeed": 100}}})");
  // The origin lies outside the bounds, yet the camera stays there: limits are applied only by a
  // drag.
  Frames(3);
  EXPECT_THAT(camera->GetTransform().Position(), IsAt(0, 0, 0));
  mouse.Drag({100, 100}, {120, 110});
  EXPECT_THAT(camera->GetTransform().Position(), IsAt(-44.6, 37.8, -52.1));
  // A drag this long would overshoot, so x stops at its upper limit of -40 and z at its lower
  // limit of -60, while y keeps its value.
  mouse.Drag({700, 500}, {0, 0});
  EXPECT_THAT(camera->GetTransform().Position(), IsAt(-40, 37.8, -60));
}

TEST_F(BattleView, LuminanceFadesCopiesOfTheMaterialsForOneSecond) {
  // The null among the renderers must be passed over.
  const auto scenery = Spawn(R"({"name": "Rock", "components": {"FightSceneController": {"_renderers": [".", null]},
      "MeshRenderer": {"sharedMaterial": {"shader": "Lit", "color": [1, 0.5, 0, 0.8]}}}})");
  scenery->GetComponent<FightSceneController>()->SetLuminance(0);
  // Twice the length of the fade, which shows that it stops after its second.
  Advance(2);
  // Each of the 50 steps of 0.02 s takes away 3 * 0.02 = 6 percent of what is left, so about 4.5
  // percent of the colour remains. Alpha is not faded.
  const float left = std::pow(1 - 0.02f * 3, 50.f);
  const Color color = scenery->GetComponent<Renderer>()->SharedMaterial()->MainColor();
  EXPECT_NEAR(color.g, 0.5 * left, 1e-4);
  EXPECT_FLOAT_EQ(color.a, 0.8f);
}

TEST_F(BattleView, AUnitCrossesACellInItsStepsWithALineOnIt) {
  const auto unit = Spawn(R"({"name": "Unit", "components": {"FightSolMove": {}},
      "children": [{"name": "Body", "components": {"Animation": {"clips": [{"name": "walk", "loop": true}]}}}]})");
  const auto beam = Spawn(R"({"name": "Beam", "components": {"LineRenderer": {}, "FightLineRenderUpdate": {}}})");
  beam->GetComponent<FightLineRenderUpdate>()->Init(beam, unit);
  const auto mover = unit->GetComponent<FightSolMove>();
  // The move goes from the third argument to the second in 10 steps of 0.2, so after 5 frames the
  // unit is at x 1.
  mover->StartMove({9, 0, 0}, {2, 0, 0}, {0, 0, 0}, 10);
  Frames(5);
  EXPECT_THAT(unit->GetTransform().Position(), IsAt(1, 0, 0));
  EXPECT_THAT(unit->GetTransform().Forward(), IsAt(1, 0, 0));
  EXPECT_TRUE(unit->GetComponentInChildren<Animation>()->IsPlaying("walk"));
  // With 14 frames in all, the move is over, and the unit must not go past its goal.
  Frames(9);
  EXPECT_THAT(beam->GetComponent<LineRenderer>()->GetPosition(1), IsAt(2, 0, 0));

  mover->StartMove({}, {}, {2, 0, 0}, 10);
  // Ended before its first step, the move must leave the unit at the start it was given.
  mover->EndMove();
  Frames(3);
  EXPECT_THAT(unit->GetTransform().Position(), IsAt(2, 0, 0));
}

TEST_F(BattleView, AHudFollowsItsUnitAndTheCamera) {
  const auto root =
      Spawn(R"({"name": "UI", "components": {"Camera": {"orthographic": true}, "LuaUIRoot": {"_settings": {}}},
      "children": [{"name": "Main", "components": {"Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": ".."}},
                    "children": [{"name": "Bar", "components": {"RectTransform": {}, "FightUIFollow": {}}}]}]})");
  const auto eye = Spawn(R"({"name": "Eye", "components": {"Transform": {"localPosition": [0, 0, -9]},
                                                           "Camera": {"orthographic": true, "orthographicSize": 3}}})");
  const auto unit = SceneObject::Create();
  const auto bar = root->GetComponentInChildren<FightUIFollow>();
  Frames();
  bar->Init(eye->GetComponent<Camera>(), {0, 1, 0}, *unit);
  unit->GetTransform().SetPosition({2, 0, 0});
  Frames();
  // The battle camera shows 6 units over 600 pixels, so a unit of length is 100 pixels. The target
  // at x 2, with the bar's offset of 1 upwards, appears 200 to the right of the centre and 100
  // above it.
  EXPECT_THAT(bar->GetTransform().LocalPosition(), IsAt(200, 100, 0));
  eye->GetTransform().SetPosition({1, 0, -9});
  Frames();
  // The bar stays where it was once its unit is gone.
  unit->DestroyImmediate();
  Frames();
  EXPECT_THAT(bar->GetTransform().LocalPosition(), IsAt(100, 100, 0));
}

TEST_F(BattleView, APortraitInAnAtlasIsCutToACircle) {
  SceneObject& icon = Add("Icon", {0, 0, 100, 100}, R"("Image": {}, "FightIconCutOut": {})");
  // The sprite is a small part of a larger texture, so the circle has to be fitted to the sprite's
  // own rectangle and not to the texture.
  Get<Image>("Icon").SetSprite(
      Asset::Create<Sprite>(Asset::Create<Texture>(Bitmap(64, 64, kRed)), Rect{32, 8, 16, 16}));
  icon.GetComponent<FightIconCutOut>()->Init();
  const Bitmap picture = Picture();
  // The circle has its centre at 50, 50 and a radius of 50. The point 18, 18 is about 45 from the
  // centre and is kept, while 10, 10 is about 57 away and is cut.
  for (const auto& [x, y] : {std::pair(50, 3), {96, 50}, {18, 18}}) EXPECT_EQ(picture.At(x, y), kRed);
  for (const auto& [x, y] : {std::pair(10, 10), {90, 90}}) EXPECT_EQ(picture.At(x, y), kBlack);
}

TEST_F(BattleView, APopUpHidesOneSecondAfterEachShowing) {
  const auto popUp = Spawn(R"({"name": "PopUp", "components": {"FightPassSkiSetActive": {}}})");
  for (int showing = 0; showing < 2; ++showing) {
    popUp->SetActive(true);
    // One frame of 0.02 s short of the full second.
    Advance(0.98);
    EXPECT_TRUE(popUp->IsActiveSelf());
    Frames();
    EXPECT_FALSE(popUp->IsActiveSelf());
    // The pause while hidden must not count towards the next showing, which gets its full second
    // again.
    Advance(0.5);
  }
}

}  // namespace
}  // namespace quorlen
