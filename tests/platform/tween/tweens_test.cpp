/*
 * Checks that tweens move, turn and scale a transform along the right course, and that they end
 * properly. Each test starts tweens on a scene object, advances the clock to a moment whose value
 * can be worked out by hand, and compares. Sequences are driven from C++ and from Lua, including
 * what their waiters and completion callbacks see.
 */
#include "platform/tween/tweens.h"

#include "platform/engine/clock.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Tweening : public GameTest {
 protected:
  float X() const { return _transform->Position().x; }

  // Lua finds this object by its name "a", so the name must stay as it is.
  Ref<Transform> _transform = SceneObject::Create("a")->GetTransform();
};

TEST(Eases, RunFromZeroToOneWithoutAJump) {
  // The loop relies on the eases being numbered from 0 without gaps, with `InOutBounce` as the
  // last.
  for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
    SCOPED_TRACE(ease);
    for (int step = 0; step < 10000; ++step) {
      // Samples lie 0.0001 apart, so a tolerance of 0.02 allows a slope of up to 200 but no
      // visible jump.
      ASSERT_NEAR(Eased(Ease(ease), step / 10000.f), Eased(Ease(ease), (step + 1) / 10000.f), 0.02);
    }
  }
}

TEST_F(Tweening, FollowsItsEaseOrCurveInGameTime) {
  // Expected x halfway through a move from 0 to 10. Without an ease it is 7.5, as 1 - 0.5 * 0.5 =
  // 0.75, and the cubic gives 0.5 ^ 3 = 0.125.
  const std::pair<Callback<void(Tween&)>, float> cases[] = {
      {[](Tween&) {}, 7.5},
      {[](Tween& tween) { tween.SetEase(Ease::InCubic); }, 1.25},
      {[](Tween& tween) {
         // A curve is stretched over the tween whatever its own length: halfway through is time 1
         // of 2, where the value is 0.2.
         tween.SetEase(AnimationCurve({{0, 0}, {1, 0.2f}, {2, 1}}));
       },
       2},
      {[](Tween& tween) {
         // The last two numbers of a key are its tangents. Leaving with slope 2 and arriving flat
         // gives 0.5 + 2 / 8 = 0.75 in the middle.
         tween.SetEase(AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}));
       },
       7.5}};
  // At half speed, one second of `Advance` is half a second of game time, the middle of the tween.
  Time::SetScale(0.5);
  for (const auto& [shape, halfway] : cases) {
    _transform->SetPosition({});
    shape(Tweens::Move(*_transform, {10, 0, 0}, 1));
    Advance(1);
    EXPECT_NEAR(X(), halfway, 1e-3);
    Advance(1);
    EXPECT_EQ(X(), 10);
  }
}

TEST_F(Tweening, RotatesTheShortestWay) {
  // From, to, and where it is halfway. A start past 90 degrees about x reads back as other angles of one rotation.
  const Vector3 cases[][3] = {{{0, 350, 0}, {0, 30, 0}, {0, 10, 0}},
                              {{180, 0, 0}, {180, 0, 0}, {180, 0, 0}},
                              {{170, 0, 0}, {190, 0, 0}, {180, 0, 0}},
                              {{0, 0, 100}, {0, 0, -100}, {0, 0, 180}}};
  for (const auto& [from, to, halfway] : cases) {
    SCOPED_TRACE(testing::Message() << from.x << " " << from.y << " " << from.z);
    // The previous case stopped halfway, so its tween would go on turning the transform.
    Tweens::Kill(*_transform);
    _transform->SetEulerAngles(from);
    Tweens::Rotate(*_transform, to, 1).SetEase(Ease::Linear);
    Advance(0.5);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(_transform->Rotation(), Quaternion(glm::radians(halfway)))), 1, 1e-6);
  }
}

TEST_F(Tweening, AKillOrTheTargetsEndReleasesWaitersWithoutCompleting) {
  using End = Callback<void(Transform&, Tween&)>;
  const auto destroy = [](Transform& transform, Tween&) { transform.Owner().Destroy(); };
  // The last case pauses first: a sequence that no longer advances must still notice that its
  // target has gone.
  for (const End& end : {End([](Transform&transform, Tween&) { Tweens::Kill(transform); }), End(destroy),
                         End([&](Transform&transform, Tween&sequence) {
                           sequence.Pause();
                           destroy(transform, sequence);
                         })}) {
    Transform& transform = SceneObject::Create("b")->GetTransform();
    Tween& step = Tweens::Move(transform, {10, 0, 0}, 1);
    Tween& sequence = Tweens::NewSequence().Append(step).OnComplete([] { FAIL(); });
    // Taken while the sequence is alive; after the end only the waiter is read.
    const auto waiter = sequence.Completion();
    Advance(0.5);
    end(transform, sequence);
    Frames(2);
    EXPECT_TRUE(waiter->IsDone());
  }
}

TEST_F(Tweening, AScriptsSequenceRunsItsStepsInOrder) {
  // The first move and the joined scale start together, and the scale ends last, at 0.4. The
  // interval lasts until 0.6 and the final move until 1.0.
  Lua(R"(
    local Tweens, transform = Client.Tweens, Client.SceneObject.Find("a").transform
    local sequence = Tweens.Sequence():Append(Tweens.Move(transform, {x = 4}, 0.2))
        :Join(Tweens.Scale(transform, {x = 3}, 0.4)):AppendInterval(0.2)
        :Append(Tweens.Move(transform, {x = 8}, 0.4):SetEase(Client.Ease.Linear))
        :OnComplete(function() print("complete") end)
    fails("only a new tween", sequence.Append, sequence, sequence)
    Client.CoroutineHelper.StartCoroutine(function() coroutine.yield(sequence) print("resumed") end)
  )");
  Advance(0.8);
  // At 0.8 the linear move from 4 to 8 is halfway. Had the interval been counted from the end of
  // the first move, x would already be 8.
  EXPECT_NEAR(X(), 6, 1e-3);
  EXPECT_EQ(_transform->LocalScale().x, 3);
  EXPECT_THAT(TakeLines(), IsEmpty());
  // This passes 1.0 by a small margin, so that the sequence has completed and the coroutine has
  // resumed.
  Advance(0.22);
  EXPECT_EQ(X(), 8);
  EXPECT_THAT(TakeLines(), ElementsAre("complete", "resumed"));
}

}  // namespace
}  // namespace quorlen
