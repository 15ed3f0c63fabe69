/*
 * Runs an animator with two layers through a change of state, an event and a restart, checking
 * poses and times worked out by hand.
 */
#include "platform/animation/animator.h"

#include "support/game_test.h"

namespace quorlen {
namespace {

TEST_F(GameTest, AnimatorLayersRunThroughTheirStatesAndSendEvents) {
  const auto animator = Spawn(R"({"name": "Figure", "components": {"Animator": {"layers": [
      {"states": [
          {"name": "rise", "speed": 2, "next": "hover", "clip": {"tracks": [
              {"channel": "PositionX", "keys": [{"time": 0, "value": 9}]},
              {"channel": "PositionY", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}]}},
          {"name": "hover", "events": [{"time": 0.5, "message": "Flap"}], "clip": {"loop": true, "tracks": [
              {"channel": "PositionY", "keys": [{"time": 0, "value": 10}, {"time": 1, "value": 11}]}]}}]},
      {"states": [{"clip": {"tracks": [{"channel": "PositionX", "keys": [{"time": 0, "value": 3}]}]}}]}]}}})")
                            ->GetComponent<Animator>();
  // At double speed 0.2 seconds reach 0.4 in the clip, so y is 4. Both layers move x, and the
  // later layer's 3 wins over the 9.
  Advance(0.2);
  EXPECT_LT(glm::distance(animator->GetTransform().LocalPosition(), {3, 4, 0}), 1e-3);
  EXPECT_TRUE(animator->CurrentState(0).hasNext);

  // 2.7 seconds have passed in all. "rise" took 0.5 of them, which leaves 2.2 rounds of the
  // one-second "hover". The event at 0.5 was passed twice, in the first and second round, and so
  // gives two errors.
  Advance(2.5);
  EXPECT_EQ(animator->CurrentState(0).name, "hover");
  EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 2.2, 0.03);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("\"Flap\""), HasSubstr("has no receiver")));

  // Switching the object off and on starts the layer again at its first state.
  for (const bool on : {false, true}) animator->Owner().SetActive(on);
  EXPECT_EQ(animator->CurrentState(0).name, "rise");
}

}  // namespace
}  // namespace quorlen
