/*
 * Plays two clips on a small figure and compares the position of its arm with values worked out by
 * hand.
 */
#include "platform/animation/animation.h"

#include "support/game_test.h"

namespace quorlen {
namespace {

// The track for "Missing" names no child and has no keys; it must not disturb the other track.
TEST_F(GameTest, ClipsLoopFadeIntoEachOtherAndEndOnTheirLastPose) {
  const auto animation = Spawn(R"({"name": "Figure", "components": {"Animation": {"playAutomatically": true, "clips": [
      {"name": "walk", "loop": true, "tracks": [
          {"path": "Arm", "channel": "PositionX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
          {"path": "Missing", "channel": "ScaleX", "keys": []}]},
      {"name": "wave", "tracks": [
          {"path": "Arm", "channel": "PositionY", "keys": [{"time": 0, "value": 4}, {"time": 1, "value": 4}]}]}]}},
      "children": [{"name": "Arm", "components": {"Transform": {"localPosition": [0, 0, 7]}}}]})")
                             ->GetComponent<Animation>();
  const auto offBy = [&](Vector3 wanted) {
    return glm::distance(animation->GetTransform().GetChild(0).LocalPosition(), wanted);
  };
  // The looping clip lasts one second, so after 1.2 seconds it stands at 0.2, where x is 2. The z
  // of 7 has no track and stays.
  Advance(1.2);
  EXPECT_LT(offBy({2, 0, 7}), 1e-3);

  EXPECT_FALSE(animation->Play("missing"));
  EXPECT_TRUE(animation->CrossFade("wave", 0.4f));
  EXPECT_FALSE(animation->IsPlaying("walk"));
  // Halfway through the fade both clips weigh one half: "walk" stands at 0.4 and gives 4 / 2 = 2,
  // "wave" gives 4 / 2 = 2.
  Advance(0.2);
  EXPECT_LT(offBy({2, 2, 7}), 1e-3);
  Advance(1);
  EXPECT_LT(offBy({0, 4, 7}), 1e-3);
  EXPECT_FALSE(animation->IsPlayingAny());
}

}  // namespace
}  // namespace quorlen
