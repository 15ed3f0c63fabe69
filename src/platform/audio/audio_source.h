#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/behaviour.h"
#include "platform/tween/tween.h"

namespace quorlen {

// Plays one clip at a time, in real time and without a place in space. Switching it off stops it.
class AudioSource : public Behaviour {
 public:
  static constexpr float kMaxPitch = 10;

  // From the start. Does nothing without a clip, or while it is switched off.
  void Play();
  void Stop();
  bool IsPlaying() const { return static_cast<bool>(_playing); }

  // From 0 to 1.
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  // From 0 to `kMaxPitch`. It changes the speed too.
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool Loops() const { return _loop; }
  void SetLoop(bool loop);

  Tween& TweenVolume(float volume, float seconds);
  Tween& TweenPitch(float pitch, float seconds);

  // What the next `Play` plays.
  Ref<AudioClip> clip;

 private:
  void Update() override;
  void Disabled() override { Stop(); }

  void TakeVoice();
  void TuneVoice() const;
  bool HasVoiceEnded() const;

  float _volume = 1, _pitch = 1;
  bool _loop = false;
  Ref<AudioClip> _playing;
  double _time = 0;  // into the clip, while it has no voice
  unsigned _voice = 0;
  std::shared_ptr<const unsigned> _buffer;
};

// The player's ears: the mix is silent unless one is switched on.
class AudioListener : public Behaviour {
 private:
  void Enabled() override { AudioDevice::CountListeners(1); }
  void Disabled() override { AudioDevice::CountListeners(-1); }
};

}  // namespace quorlen
