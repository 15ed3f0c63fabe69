/*
 * Checks that effects and sounds can be started and ended over and over without making objects or
 * growing the heap, and that playing a pooled effect is much cheaper than copying its prefab. Both
 * churn benchmarks hand a batch to the same routine, which reads the object count and the heap
 * before and after. A batch has to run enough frames for what it started to end, or the next one
 * would find nothing to reuse.
 */
#include "assets/service/asset_helper.h"
#include "bench.h"
#include "media/audio/sound_manager.h"
#include "media/effects/effect_manager.h"
#include "support/game.h"
#include "support/tone.h"

namespace quorlen::bench {
namespace {

constexpr int kBatch = 100, kBatches = 100;

const std::string kEffect = "Hit.prefab", kLocation = std::string(EffectManager::kFolder) + kEffect;

void WriteEffect(Game& game) {
  game.WriteAsset(kLocation, R"({"name": "Hit", "components": {"Effect": {}}, "children": [
      {"name": "Sparks", "components": {"ParticleSystem": {"burst": 20}}},
      {"name": "Smoke", "components": {"ParticleSystem": {}}},
      {"name": "Streak", "components": {"TrailRenderer": {}}},
      {"name": "Flash", "components": {"MeshRenderer": {}, "Animator": {"layers": [{"states": [{"clip": {"tracks": [
          {"channel": "ScaleX", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}}]}]}}}]})");
}

// `batch` starts and ends `kBatch` of them.
void ReportChurn(const std::string& what, const Action& batch, double bytesEach) {
  // Three batches go uncounted, so that what is made once and then reused exists before the
  // readings.
  for (int round = 0; round < 3; ++round) batch();
  const int made = Object::MadeCount();
  const int64_t heap = HeapBytes();
  for (int round = 0; round < kBatches; ++round) batch();
  AtMost("objects made by 10,000 " + what, Object::MadeCount() - made, 0);
  // Spread over 100 * 100 = 10,000 starts: a limit of 1 lets the heap grow by 10,000 bytes in
  // total, a limit of 64 by 640,000.
  AtMost("bytes kept by each of those", static_cast<double>(HeapBytes() - heap) / (kBatch * kBatches), bytesEach);
}

const Benchmark kEffectChurn("EffectChurn", [] {
  Game game;
  WriteEffect(game);
  EffectManager effects;
  const auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) effects.Get(kEffect, Vector3(0), 0.05f, true);
    game.Frames(4);
  };
  ReportChurn("effects", batch, 1);
});

const Benchmark kSoundChurn("SoundChurn", [] {
  Game game;
  AudioDevice::OpenLoopback();
  SoundHelper::Init();
  SoundManager& sounds = *SoundHelper::GetSoundManager();
  game.WriteAsset("Assets/tone.wav", ToneFile(440, 0.1));
  sounds.AddSoundPath("tone", SoundManager::kEffect, "Assets/tone.wav");
  const auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) sounds.Play("tone", false, false, "sign", "name");
    // A fifth of the rate is 0.2 seconds of sound, twice the tone's 0.1, so the tones have played
    // out before the frames run.
    AudioDevice::Render(AudioDevice::kLoopbackRate / 5);
    game.Frames(8, 0.2);
  };
  // The routine driver's list keeps an entry for each routine, and ended routines' memory until it next doubles.
  ReportChurn("sounds", batch, 64);
});

const Benchmark kEffectSpawn("EffectSpawn", [] {
  Game game;
  WriteEffect(game);
  EffectManager effects;
  const Ref<SceneObject> original = AssetHelper::LoadAsset<SceneObject>(kLocation);
  double copying = 1e9, spawning = 1e9;
  for (int round = 0; round < 30; ++round) {
    std::vector<Ref<SceneObject>> copies;
    // The copies are kept in a vector and destroyed after the timing, so only the copying is
    // measured.
    copying = std::min(copying, Seconds([&] {
                         for (int i = 0; i < kBatch; ++i) copies.push_back(SceneObject::Instantiate(*original));
                       }));
    for (const Ref<SceneObject>& copy : copies) copy->Destroy();
    // The first round may have to make its effects; the minimum over 30 rounds comes from those
    // that find them in the pool.
    spawning = std::min(spawning, Seconds([&] {
                          for (int i = 0; i < kBatch; ++i) effects.Get(kEffect, Vector3(0), 0.05f, true);
                        }));
    game.Frames(4);
  }
  // Copying is the numerator, so higher is better: 10 ms of copying against 2 ms of spawning just
  // meets the 5.
  AtLeast("copying an effect / taking it from the pool and playing it", copying / spawning, 5);
});

}  // namespace
}  // namespace quorlen::bench
