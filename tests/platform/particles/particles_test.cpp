/*
 * Steps particle systems through game time and checks their counts, then draws one beside a trail
 * and checks single pixels.
 */
#include "platform/engine/scene_object.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "support_render/drawing_test.h"

namespace quorlen {
namespace {

TEST_F(GameTest, ParticlesComeAtTheirRatePauseAndLiveTheirLivesOut) {
  const auto system = Spawn(R"({"name": "P", "components": {"ParticleSystem": {"rate": 10, "lifetime": 2}}})")
                          ->GetComponent<ParticleSystem>();
  // Ten particles in 0.96 seconds at 10 a second means that the first comes at once: 0, 0.1 and so
  // on up to 0.9.
  Advance(0.96);
  EXPECT_EQ(system->ParticleCount(), 10);
  system->Pause();
  Advance(5);
  EXPECT_EQ(system->ParticleCount(), 10);
  // However long the time, no more than rate times lifetime can be alive: 10 times 2.
  system->Simulate(1e5f);
  EXPECT_EQ(system->ParticleCount(), 20);

  // Nothing new comes after this. The 20 particles are spread evenly over 2 seconds of age, so one
  // second later half are left, and after another none.
  system->Stop();
  Advance(1);
  EXPECT_EQ(system->ParticleCount(), 10);
  Advance(1);
  EXPECT_TRUE(system->IsStopped());
}

TEST_F(DrawingTest, ParticlesAndTrailsAreDrawnAndParticlesClipped) {
  Spawn(
      R"({"name": "Eye", "components": {"Transform": {"localPosition": [0, 0, -5]}, "Camera": {"orthographic": true}}})");
  const auto system = Spawn(R"({"name": "P", "components": {"ParticleSystem":
      {"rate": 0, "burst": 1, "speed": 0, "startSize": 4, "endSize": 4, "startColor": "#FF0000", "endColor": "#FF0000"}}})")
                          ->GetComponent<ParticleSystem>();
  const auto trail = Spawn(R"({"name": "T", "components": {"Transform": {"localPosition": [-5, 4, 0]},
      "TrailRenderer": {"time": 0.5, "startWidth": 1, "endWidth": 1}}})");
  Frames();
  // Moves from one side to the other between two frames, so the trail crosses the middle at a
  // height of 4, which is pixel row 90.
  trail->GetTransform().SetPosition({5, 4, 0});
  Bitmap picture = Draw();
  EXPECT_THAT(picture.At(90, 50), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(125, 50), IsColor(0, 0, 0));
  EXPECT_THAT(picture.At(100, 90), IsColor(255, 255, 255));

  // Cuts away what lies left of the middle: column 90 goes dark and column 110 stays red.
  system->OwnMaterial()->SetFloat("_MinX", 0);
  // As long as the trail's own time, so the trail has faded out by the next picture.
  Advance(0.5);
  picture = Draw();
  EXPECT_THAT(picture.At(90, 50), IsColor(0, 0, 0));
  EXPECT_THAT(picture.At(110, 50), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(100, 90), IsColor(0, 0, 0));
}

}  // namespace
}  // namespace quorlen
