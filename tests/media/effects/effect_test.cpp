/*
 * Checks when pooled effects switch themselves off and what state they are in when handed out
 * again. The tests write small templates as assets, get effects from a manager and step frames,
 * often until the effect's object goes inactive. An effect that went off can come back from a
 * later Get of the same name, so templates are numbered to keep cases apart.
 */
#include "media/effects/effect_manager.h"
#include "platform/engine/clock.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

// Emission for 0.5 seconds plus a particle lifetime of 0.5 gives the 1 second that the tests
// expect.
constexpr std::string_view kSparks =
    R"("ParticleSystem": {"playOnAwake": false, "loop": false, "duration": 0.5, "rate": 100, "lifetime": 0.5})";

std::string Animated(bool loop) {
  return fmt::format(R"("Animator": {{"layers": [{{"states": [{{"clip": {{"loop": {}, "tracks": [
      {{"keys": [{{"time": 0, "value": 0}}, {{"time": 2, "value": 2}}]}}]}}}}]}}]}})",
                     loop);
}

class EffectTest : public GameTest {
 protected:
  // A new template whose child has these components.
  std::string Template(std::string_view parts) {
    const std::string name = fmt::format("{}.prefab", ++_count);
    WriteAsset(std::string(EffectManager::kFolder) + name,
               fmt::format(R"({{"name": "E", "components": {{"Effect": {{}}}},
                               "children": [{{"name": "Part", "components": {{{}}}}}]}})",
                           parts));
    return name;
  }
  // A duration of -1 leaves the lifetime to the parts. The last argument shows the effect at once;
  // without it Get returns an inactive one.
  Ref<Effect> Play(const std::string& name, float duration = -1) {
    return manager.Get(name, Vector3(0), duration, true).As<Effect>();
  }
  // Up to ten.
  double SecondsUntilOff(const Ref<Effect>& effect) {
    // The limit is 500 frames of 0.02 seconds, so a result of 10 means that the effect was still
    // on.
    int frames = 0;
    for (; frames < 500 && effect->Owner().IsActiveSelf(); ++frames) Frames();
    return frames * kFrameSeconds;
  }

  EffectManager manager;

 private:
  int _count = 0;
};

TEST_F(EffectTest, LifetimesFollowTheDurationOrTheParts) {
  // A stopped effect with no parts, or with a default particle system, goes off after one frame. A
  // looping animator keeps even a stopped effect on up to the limit.
  const struct {
    std::string parts;
    float duration;
    bool stopped;
    double seconds;
  } cases[] = {{"", 2, false, 2},
               {"", 0, false, 0},
               {"", -1, true, 0.02},
               {std::string(kSparks), -1, false, 1},
               {R"("ParticleSystem": {})", -1, true, 0.02},
               {Animated(false), -1, false, 2},
               {Animated(true), -1, true, 10},
               {R"("ParticleSystem": {})", -1, false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parts + std::to_string(c.duration));
    const std::string name = Template(c.parts);
    const Ref<Effect> effect = Play(name, c.duration);
    if (c.stopped) effect->Stop();
    EXPECT_NEAR(SecondsUntilOff(effect), c.seconds, 0.05);
    EXPECT_EQ(effect->Duration(), -1);
    // Get returns the same object only if it went off. In the rows of 10 seconds it is still in
    // use, so another one comes back.
    EXPECT_EQ(manager.Get(name).As<Effect>() == effect, c.seconds < 10);
  }
}

TEST_F(EffectTest, APauseLengthensALifetimeThatItDoesNotOutlast) {
  const std::string name = Template("");
  // Paused at 1, the effect has 4 seconds left, more than the pause of 3, and keeps them all.
  // Paused at 4 it has 1 left, goes off during the pause and must not be played again.
  for (const auto& [pauseAt, left] : {std::pair(1, 4), std::pair(4, 0)}) {
    const Ref<Effect> effect = Play(name, 5);
    Advance(pauseAt);
    effect->Pause();
    Advance(3);
    if (effect->Owner().IsActiveSelf()) effect->Play();
    EXPECT_NEAR(SecondsUntilOff(effect), left, 0.03);
  }
}

TEST_F(EffectTest, RealTimeModeIgnoresTheTimeScale) {
  // At scale 0 a lifetime counted in scaled time would never end.
  for (const float scale : {0.5f, 0.f, 3.f}) {
    Time::SetScale(scale);
    for (const auto& [parts, seconds] : {std::pair(std::string(kSparks), 1), std::pair(Animated(false), 2)}) {
      const Ref<Effect> effect = Play(Template(parts));
      effect->SetIgroeTime(true);
      EXPECT_NEAR(SecondsUntilOff(effect), seconds, 0.05) << scale << parts;
    }
  }
}

TEST_F(EffectTest, AReusedEffectLooksAsItDidTheFirstTime) {
  Template(R"("MeshRenderer": {})");
  Lua(R"(effects, root = Client.EffectManager.Create(), Client.SceneObject("Root").transform
         root.localScale, root.position = Client.Vector3(0.5, 0.5, 0.5), Client.Vector3(1, 2, 3))");
  // Under a root scaled by 0.5, a local scale of 2 gives a world scale of 1. Stop switches the
  // renderer off, so the second and third uses prove that Get switches it on again.
  for (int use = 0; use < 3; ++use) {
    Lua(R"(local effect = effects:Get("1.prefab", root, true)
           assert(effect == (first or effect))
           first = effect
           assert(effect.transform.localScale.x == 2 and effect.transform.position == root.position)
           assert(effect:GetComponentInChildren(Client.MeshRenderer).enabled)
           effect:Stop()
           assert(not effect:GetComponentInChildren(Client.MeshRenderer).enabled))");
    Frames();
  }
  Lua(R"(local shown = effects:Get("1.prefab", Client.Vector3(4, 5, 6), 2.5)
         assert(shown.Duration == 2.5 and shown.transform.position.y == 5 and not shown.gameObject.activeSelf)
         effects:Dispose()
         assert(not Client.IsAlive(shown)))");
}

TEST_F(EffectTest, BadTemplatesGiveNoneUntilTheyAreMended) {
  EXPECT_FALSE(Play("1.prefab"));
  WriteAsset(std::string(EffectManager::kFolder) + "plain.prefab", R"({"name": "Plain"})");
  EXPECT_FALSE(Play("plain.prefab"));
  TakeErrors();
  WriteAsset(std::string(EffectManager::kFolder) + "1.prefab", "{");
  EXPECT_FALSE(Play("1.prefab"));
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("1.prefab")));
  // Template names its first asset 1.prefab and so replaces the broken text. The earlier failures
  // must not have been remembered.
  EXPECT_TRUE(Play(Template("")));
}

TEST_F(EffectTest, AnEffectThatCannotBeShownIsNamedInAWarning) {
  WriteAsset(std::string(EffectManager::kFolder) + "plain.prefab", R"({"name": "Plain"})");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"sparkle/Gone.prefab", "there is no template Assets/AssetsPackages/prefabs/effects/sparkle/Gone.prefab"},
      {"plain.prefab", "the root of its template is no effect"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int call = 0; call < 2; ++call) EXPECT_FALSE(Play(c.name));
    const std::string warning = fmt::format(R"(the effect "{}" is not shown: {})", c.name, c.why);
    EXPECT_THAT(TakeErrors(), ElementsAre(warning, warning));
  }
}

}  // namespace
}  // namespace quorlen
