/*
 * Plays generated tones through the sound manager and checks both the state of its players and the
 * samples that are mixed. Lua calls start and stop sounds, then simulated frames move the clips
 * and fades on. One fixture runs without a device and looks at the live players, while the other
 * opens a loopback and measures one frequency in the last frame. Many of the waiting times follow
 * from a clip of half a second and the fade of one second after it.
 */
#include <complex>

#include "core/thread/coroutine_helper.h"
#include "media/audio/sound_playing.h"
#include "platform/base/files.h"
#include "platform/engine/clock.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/toggle.h"
#include "support/game_test.h"
#include "support/tone.h"

namespace quorlen {
namespace {

using testing::SizeIs;

// Both tones and their doubles make whole cycles in a frame of 0.02 seconds (400 Hz makes 8, 1500
// Hz makes 30), so Level can measure one without picking up another.
constexpr double kMusicHertz = 400, kEffectHertz = 1500;

// Without a device.
class SoundTest : public GameTest {
 protected:
  SoundTest() {
    SoundHelper::Init();
    Lua("sounds = Client.SoundHelper.GetSoundManager()");
    Register("music", 1, ToneFile(kMusicHertz, 0.5));
    Register("effect", 2, ToneFile(kEffectHertz, 0.5));
  }

  void Register(const std::string& key, int type, const std::string& file) {
    WriteAsset("Assets/" + key + ".wav", file);
    Manager().AddSoundPath(key, type, "Assets/" + key + ".wav");
  }
  static SoundManager& Manager() { return *SoundHelper::GetSoundManager(); }
  static std::vector<std::string> Live() { return Manager().GetShowInfo(); }
};

class MixTest : public SoundTest {
 protected:
  MixTest() { AudioDevice::OpenLoopback(); }

  // Runs frames and the mixer side by side, and keeps the last frame's samples.
  void Listen(double seconds) {
    for (long frame = std::lround(seconds / kFrameSeconds); frame > 0; --frame) {
      Frames();
      _heard = AudioDevice::Render(std::lround(AudioDevice::kLoopbackRate * kFrameSeconds));
    }
  }

  // Correlates the last frame with a phasor turning at the given frequency. A sine of amplitude
  // 0.5 sums to about 0.25 per sample, which the factor 2 turns back into 0.5. Listen has to run
  // first, as an empty frame would divide by zero.
  double Level(double hertz) const {
    std::complex<double> sum;
    for (size_t i = 0; i < _heard.size(); ++i) {
      sum += std::polar(1.0, 2 * std::numbers::pi * hertz * i / AudioDevice::kLoopbackRate) * double{_heard[i]};
    }
    return 2 * std::abs(sum) / _heard.size();
  }

 private:
  std::vector<float> _heard;
};

TEST_F(MixTest, AStoppedSoundFadesToSilenceInASecondWhateverIsBroadcast) {
  Lua("first = sounds:Play('music', true)");
  Listen(0.7);
  const double full = Level(kMusicHertz);
  ASSERT_GT(full, 0.1);

  // Volume and pitch change during the fade, and neither may touch the stopped sound. With pitch 2
  // applied, the tone would move to 800 Hz and the level at 400 Hz would vanish.
  Lua("sounds:Stop() sounds:MusicVolumeChange(1) sounds:MusicPitchChange(2)");
  Listen(0.5);
  EXPECT_GT(Level(kMusicHertz), full * 0.1);
  EXPECT_LT(Level(kMusicHertz), full * 0.6);
  EXPECT_THAT(Live(), SizeIs(1));
  // The two waits add up to 1.02 seconds, just past the fade.
  Listen(0.52);
  EXPECT_LT(Level(kMusicHertz), 1e-4);
  EXPECT_THAT(Live(), IsEmpty());
  Lua("assert(sounds:Play('effect') == first)");
}

TEST_F(MixTest, PitchTwoDoublesTheFrequencyOfThoseThatFollowIt) {
  // A true third argument keeps a sound at its own pitch, so the music moves to 800 Hz and the
  // effect stays at 1500 Hz.
  Lua("sounds:Play('music', true, false) sounds:Play('effect', true, true)");
  Lua("sounds:MusicPitchChange(2) sounds:EffectPitchChange(2)");
  Listen(0.3);
  EXPECT_GT(Level(2 * kMusicHertz), 0.1);
  EXPECT_LT(Level(kMusicHertz), 0.01);
  EXPECT_GT(Level(kEffectHertz), 0.1);
  EXPECT_LT(Level(2 * kEffectHertz), 0.01);
}

TEST_F(MixTest, MusicAndEffectVolumesActApart) {
  Lua("sounds:Play('music', true) sounds:Play('effect', true)");
  Listen(0.1);
  const double music = Level(kMusicHertz), effect = Level(kEffectHertz);
  Lua("sounds:MusicVolumeChange(0.25)");
  Listen(1.1);
  EXPECT_NEAR(Level(kMusicHertz) / music, 0.25, 0.02);
  EXPECT_NEAR(Level(kEffectHertz) / effect, 1, 0.02);
  Lua("sounds:EffectVolumeChange(0.5)");
  Listen(1.1);
  EXPECT_NEAR(Level(kMusicHertz) / music, 0.25, 0.02);
  EXPECT_NEAR(Level(kEffectHertz) / effect, 0.5, 0.02);
}

TEST_F(MixTest, WithTooFewVoicesEveryPlayerComesBackAndALoopIsHeardLater) {
  Lua("for _ = 1, 300 do sounds:Play('effect') end sounds:Play('music', true, false, nil, 'late')");
  Listen(0.1);
  EXPECT_THAT(Live(), SizeIs(301));
  // After 1.7 seconds the effects have ended and faded, so only the loop is left, and it must be
  // audible by then.
  Listen(1.6);
  EXPECT_THAT(Live(), ElementsAre("late__1_1"));
  EXPECT_GT(Level(kMusicHertz), 0.1);
}

TEST_F(SoundTest, WithoutADeviceAClipRunsItsLengthAndThenFades) {
  Lua("sound = sounds:Play('effect', false, false, 'sign', 'name')");
  Advance(0.46);
  EXPECT_THAT(Live(), ElementsAre("name_sign_1_1"));
  Advance(0.1);
  Lua("assert(sound.coroutine == -1 and sound.name == nil)");
  // The coroutine ends with the clip at 0.5 seconds, but the player stays live through its fade:
  // it is still there at 1.46 and gone at 1.56.
  Advance(0.9);
  EXPECT_THAT(Live(), SizeIs(1));
  Advance(0.1);
  EXPECT_THAT(Live(), IsEmpty());
}

TEST_F(SoundTest, StopsFindPlayersByNameSignAndType) {
  // Digit i of left is 1 if player i still runs. The players carry sign and name a/x, a/y, b/x and
  // none. A lone string is taken as a sign, a number as a type, and a lone nil finds the player
  // without a sign. For 'x', nil only the later of the two players named x stops.
  const struct {
    const char *arguments, *left;
  } cases[] = {{"'x', nil", "1101"}, {"'x', 'a'", "0111"}, {"'x', 'c'", "1111"}, {"'a'", "0011"},
               {"nil", "1110"},      {"1", "0110"},        {"", "0000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LuaText(fmt::format(R"(
        local players = {{sounds:Play('music', true, false, 'a', 'x'), sounds:Play('effect', true, false, 'a', 'y'),
                         sounds:Play('effect', true, false, 'b', 'x'), sounds:Play('music', true)}}
        sounds:Stop({})
        for i, player in ipairs(players) do players[i] = player.coroutine >= 0 and 1 or 0 end
        sounds:Stop()
        return table.concat(players))",
                                  c.arguments)),
              c.left)
        << c.arguments;
  }
}

TEST_F(SoundTest, NoPlayerIsLost) {
  Register("empty", 2, ToneFile(100, 0));
  for (const char* mishap : {"sounds:Play('empty')", "sounds:Play('music', true).Source.gameObject:Destroy()",
                             "local s = sounds:Play('music', true) s:Stop() Client.Tweens.Kill(s.Source)",
                             "sounds:Play('effect') Client.CoroutineHelper.StopAllCoroutine()"}) {
    Lua(mishap);
    Advance(1.6);
    EXPECT_THAT(Live(), IsEmpty()) << mishap;
    Lua("assert(sounds:Play('effect').Source.isPlaying) sounds:Stop()");
    Advance(1.1);
  }
  // A single child shows that players were reused or replaced after each mishap and did not pile
  // up.
  EXPECT_EQ(Manager().GetTransform().ChildCount(), 1);
}

// The new routine starts after the reset and before Stop. If Stop ended it in place of the music's
// own routine, ran would stay nil.
TEST_F(SoundTest, AfterADriverResetStoppingLeavesOtherRoutinesAlone) {
  Lua(R"(sounds:Play('music', true)
         Client.CoroutineHelper.StopAllCoroutine()
         Client.CoroutineHelper.StartCoroutine(function() coroutine.yield() ran = true end)
         sounds:Stop())");
  Frames(2);
  Lua("assert(ran)");
}

TEST_F(SoundTest, BadRegistrationsAreReportedAndChangeNothing) {
  for (const std::string& damaged : {std::string("text"), ToneFile(100, 1).substr(0, 30), std::string("OggS....")}) {
    Register("bad", 1, damaged);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("bad.wav"), "clip is null , path: Assets/bad.wav"));
  }
  Lua(R"(assert(sounds:Play('bad') == nil)
         fails('already', sounds.AddSoundPath, sounds, 'music', 2, 'Assets/effect.wav')
         assert(sounds:Play('music').type == 1))");
}

TEST_F(SoundTest, TemplatesBindSoundsToButtonsAndToggles) {
  const auto window = Spawn(R"({"name": "Window", "components": {"SoundPlaying": {"item_list": [
      {"_clipName": "effect", "_target": "Button", "_name": "click", "_sign": "ui"},
      {"_clipName": "effect", "_target": "Toggle", "_name": "flip", "_sign": "ui"},
      {"_clipName": "effect", "_target": "Plain"},
      {"_clipName": "music", "_name": "theme", "_isLoop": true}]}},
      "children": [{"name": "Button", "components": {"RectTransform": {}, "Button": {}}},
                   {"name": "Toggle", "components": {"RectTransform": {}, "Toggle": {}}}, {"name": "Plain"}]})");
  // Only "Plain" is reported, as it has neither a button nor a toggle. The music item names no
  // target and raises no error.
  EXPECT_THAT(TakeErrors(), ElementsAre("Plain不存在激活音频对象！"));
  window->GetComponentInChildren<Button>()->onClick.Raise();
  for (const bool on : {true, false}) window->GetComponentInChildren<Toggle>()->SetIsOn(on);
  EXPECT_THAT(Live(), ElementsAre("flip_ui_1_1", "flip_ui_1_1", "click_ui_1_1"));

  SoundPlaying& playing = *window->GetComponent<SoundPlaying>();
  playing.StopBySign("ui");
  playing.PlayByName("theme");
  Advance(1.1);
  playing.PlayBySign("ui");
  playing.StopByName("theme");
  // The stopped theme is still fading but has already lost its name, so it is listed as "__1_1".
  EXPECT_THAT(Live(), ElementsAre("click_ui_1_1", "flip_ui_1_1", "__1_1"));
  playing.PlayByName("unknown");
  EXPECT_THAT(TakeErrors(), ElementsAre("音频名称错误！"));
}

}  // namespace
}  // namespace quorlen
