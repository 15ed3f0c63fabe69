/*
 * Runs small scene components on spawned templates and reads the transforms, layers and active
 * flags that result after some frames. Taps go in as reported touches or mouse buttons and come
 * out as pooled children of a root below the canvas. The time scale matters to the last test,
 * since some behaviours go on at scale 0 while others wait for scaled time.
 */
#include "media/effects/object_behaviours.h"
#include "media/effects/particle_behaviours.h"

#include "media/effects/click_effemt.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/render/screen.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

TEST_F(GameTest, TapsShowEffectsThatExpireAndAreReusedOrTrimmed) {
  WriteAsset("Assets/AssetsPackages/prefabs/effects/click_effect/ClickEffect.prefab", R"({"name": "Tap"})");
  const auto ui = Spawn(
      R"({"name": "UI", "components": {"Camera": {"orthographic": true}, "LuaUIRoot": {"_settings": {}}}, "children": [
      {"name": "Canvas", "components": {"RectTransform": {}, "ClickEffemt": {},
                                        "Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": ".."}}},
      {"name": "Events", "components": {"EventSystem": {}}}]})");
  const Transform& root = *ui->GetTransform().Find("Canvas/[CLICKROOT]");
  // The search also finds the root itself, hence the 1 taken off. It skips inactive children,
  // which ChildCount still counts.
  const auto shown = [&] { return root.Owner().GetComponentsInChildren<Transform>().size() - 1; };
  const auto click = [&] {
    for (const bool down : {true, false}) Input::ReportMouseButton(0, down);
    Frames(3);
  };

  for (const bool down : {true, false}) {
    Input::ReportTouch(0, {10, 10}, down);
    Input::ReportTouch(1, {740, 310}, down);
    Frames();
  }
  Frames(2);
  ASSERT_EQ(shown(), 1u);
  // Two fingers give one effect, placed by the second: (740, 310) becomes (100, -50), so the
  // origin lies at (640, 360).
  EXPECT_LT(glm::distance(root.GetChild(0).LocalPosition(), {100, -50, 0}), 0.1);
  click();
  EXPECT_EQ(shown(), 2u);
  Advance(2.1);
  EXPECT_EQ(shown(), 0u);
  click();
  // The click took one of the two expired effects, so no third child was made.
  EXPECT_EQ(root.ChildCount(), 2);
  Advance(10);
  EXPECT_EQ(root.ChildCount(), 1);

  ui->GetComponentInChildren<ClickEffemt>()->isActive = false;
  click();
  Advance(11);
  EXPECT_EQ(shown(), 0u);
  EXPECT_EQ(root.ChildCount(), 1);
}

TEST_F(GameTest, ParticlesAreFittedToTheScreen) {
  // The full screen rows fit a 4:3 reference. At aspect 4, x grows by 4 / (4/3) = 3, from 2 to 6;
  // at aspect 1, y grows by 4/3, from 3 to 4. Without full screen the narrow screen halves all
  // axes and the wide one changes none.
  const struct {
    int width;
    bool fullScreen;
    Vector3 scale;
  } cases[] = {{100, false, {1, 1.5, 2}}, {100, true, {2, 4, 4}}, {400, false, {2, 3, 4}}, {400, true, {6, 3, 4}}};
  for (const auto& c : cases) {
    Screen::SetSize(c.width, 100);
    const auto object = Spawn(
        R"({"name": "P", "components": {"Transform": {"localScale": [2, 3, 4]}, "ScaleParticles": {}, "ParticleSystem": {}}})");
    object->GetComponent<ScaleParticles>()->isFullScreen = c.fullScreen;
    Frames();
    EXPECT_EQ(object->GetTransform().LocalScale(), c.scale) << c.width << c.fullScreen;
  }
}

TEST_F(GameTest, SmallBehavioursFollowHideAndRemove) {
  const auto root = Spawn(R"({"name": "Root", "components": {"TestDarwRange": {}}, "children": [
      {"name": "Lead", "active": false, "components": {"Transform": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]}}},
      {"name": "All", "components": {"FllowObject": {"go": "../Lead"}}},
      {"name": "Some", "components": {"FollowObj": {"_target": "../Lead", "_followScale": true}}},
      {"name": "Real", "components": {"RealParticleSystem": {}, "ParticleSystem": {"lifetime": 9}}},
      {"name": "Hides", "components": {"AnimEvent": {}, "Animator": {"layers": [{"states": [
          {"events": [{"message": "AnimDestorySelf"}]}]}]}}}]})");
  const auto child = [&](int index) -> Transform& { return root->GetTransform().GetChild(index); };
  Time::SetScale(0);
  Advance(3.96);
  EXPECT_EQ(child(1).LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(child(2).LocalPosition(), Vector3(0));
  EXPECT_EQ(child(2).LocalScale(), Vector3(2));
  // The particles were emitted at time scale 0, and their lifetime of 9 seconds keeps them all in
  // the count.
  EXPECT_EQ(child(3).GetComponent<ParticleSystem>()->ParticleCount(), 40);

  ChangeLayer::SetLayer(*root, "UI");
  EXPECT_THAT(TakeLines(), ElementsAre("gogogo --------->  Root(Clone)layerName --------->  UI"));
  // Lead is inactive, and the change of layer passes it over.
  EXPECT_EQ(child(0).Owner().Layer(), 0);
  EXPECT_EQ(child(1).Owner().Layer(), 5);

  Time::SetScale(1);
  Advance(2.9);
  // The event only hides its object, which can still be reached as child 4.
  EXPECT_FALSE(child(4).Owner().IsActiveSelf());
  // The root goes between 2.9 and 3.1 scaled seconds, as the time at scale 0 did not count. The
  // child helper must not be used after this.
  Advance(0.2);
  EXPECT_FALSE(root);
}

}  // namespace
}  // namespace quorlen
