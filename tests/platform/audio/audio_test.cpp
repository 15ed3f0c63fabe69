/*
 * Plays generated sounds through audio sources and measures how long they last and how loud the
 * mix gets. Clips are built in memory as WAVE files, decoded and run frame by frame. Without an
 * open device a source keeps time by frames alone; with the loopback device the test also renders
 * the samples of each frame and keeps their peak.
 */
#include "platform/audio/audio_source.h"
#include "support/game_test.h"
#include "support/tone.h"

namespace quorlen {
namespace {

template <class T>
std::string Bytes(T value) {
  // Gives the value's bytes as they lie in memory. WAVE files store the low byte first, so this
  // relies on a little-endian machine.
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

// In a WAVE header, tag 1 means integer samples and tag 3 floating-point ones.
struct Format {
  int16_t tag, bits, channels;
  int32_t rate;
};

// Half a second of a 440 Hz sine at half of full scale, in every channel.
std::string HalfSecond(const Format& format) {
  std::string data;
  for (int i = 0; i < format.rate / 2; ++i) {
    const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / format.rate);
    for (int channel = 0; channel < format.channels; ++channel) {
      // Samples of 8 bits are unsigned with silence at 128, while those of 16 bits are signed
      // around zero.
      data += format.tag == 3    ? Bytes(static_cast<float>(value))
              : format.bits == 8 ? Bytes(static_cast<uint8_t>(128 + 127 * value))
                                 : Bytes(static_cast<int16_t>(32767 * value));
    }
  }
  const auto block = static_cast<int16_t>(format.channels * format.bits / 8);
  // The RIFF size leaves out its own first 8 bytes, so it counts the other 36 bytes of the header
  // and the data.
  return "RIFF" + Bytes(static_cast<int32_t>(36 + data.size())) + "WAVEfmt " + Bytes(int32_t{16}) + Bytes(format.tag) +
         Bytes(format.channels) + Bytes(format.rate) + Bytes(format.rate * block) + Bytes(block) + Bytes(format.bits) +
         "data" + Bytes(static_cast<int32_t>(data.size())) + data;
}

class AudioTest : public GameTest {
 protected:
  static Ref<AudioSource> Source(std::string_view file) {
    const Ref<AudioSource> source = SceneObject::Create("Source")->AddComponent<AudioSource>();
    source->clip = AudioClip::Decode(file);
    return source;
  }

  void Hear() { SceneObject::Create("Ears")->AddComponent<AudioListener>(); }

  // Frames, with the mixer alongside once it is open, until the source falls silent. Gives how long that took.
  double PlayOut(AudioSource& source) {
    double seconds = 0;
    // The limit of five seconds ends the loop if a source never stops.
    while (source.IsPlaying() && seconds < 5) {
      Frames();
      seconds += kFrameSeconds;
      if (!AudioDevice::IsOpen()) continue;
      for (const float sample : AudioDevice::Render(std::lround(AudioDevice::kLoopbackRate * kFrameSeconds))) {
        _peak = std::max(_peak, std::abs(sample));
      }
    }
    return seconds;
  }

  // Resets the peak, so each clip is measured on its own.
  float TakePeak() { return std::exchange(_peak, 0); }

 private:
  float _peak = 0;
};

TEST_F(AudioTest, ClipsOfEachFormatRunTheirLengthHeardOrNot) {
  const Format formats[] = {{1, 8, 1, 8000}, {1, 16, 2, 11025}, {3, 32, 1, 96000}, {3, 32, 2, 22050}};
  for (const bool heard : {false, true}) {
    // The device stays open from here on, so the unheard round has to come first.
    if (heard) AudioDevice::OpenLoopback(), Hear();
    for (const Format& format : formats) {
      const Ref<AudioSource> source = Source(HalfSecond(format));
      EXPECT_NEAR(source->clip->Length(), 0.5, 1e-3) << format.bits << " bits at " << format.rate;
      source->Play();
      EXPECT_NEAR(PlayOut(*source), 0.5, 0.05) << format.bits << " bits at " << format.rate << ", heard " << heard;
      // The mix is mono, so both channels of a stereo clip add up.
      EXPECT_NEAR(TakePeak(), heard ? 0.5 * format.channels : 0, 0.02) << format.bits << " bits at " << format.rate;
    }
  }
}

TEST_F(AudioTest, ALoopThatIsLetGoEndsWithTheClipWithoutADevice) {
  const Ref<AudioSource> source = Source(ToneFile(400, 0.5));
  source->SetLoop(true);
  source->Play();
  // 1.3 seconds are two rounds of 0.5 and 0.3 of a third, so 0.2 seconds remain once looping is
  // off.
  Advance(1.3);
  ASSERT_TRUE(source->IsPlaying());
  source->SetLoop(false);
  EXPECT_NEAR(PlayOut(*source), 0.2, 0.03);
}

TEST_F(AudioTest, OpeningTheDeviceAgainKeepsWhatItPlays) {
  AudioDevice::OpenLoopback();
  Hear();
  const Ref<AudioSource> source = Source(ToneFile(400, 0.5));
  source->SetLoop(true);
  source->Play();
  // Both further attempts must be refused with an error, leaving the source playing on the first
  // device.
  AudioDevice::OpenLoopback();
  AudioDevice::Open();
  EXPECT_THAT(TakeErrors(), ElementsAre("the sound device is already open", "the sound device is already open"));
  Frames();
  source->SetLoop(false);
  // Only a frame of the clip has gone by, so nearly all of its 0.5 seconds must still follow.
  EXPECT_GT(PlayOut(*source), 0.4);
  EXPECT_NEAR(TakePeak(), 0.5, 0.02);
}

}  // namespace
}  // namespace quorlen
