/*
 * Plays a clip on an OpenAL source, here a voice, or follows its course silently while none is to
 * be had. With a voice, the device keeps the time and Update only watches for the end. Without
 * one, Update advances `_time` and tries again for a voice, which then joins in at that point.
 * `voicesTaken` is shared by the sources and must match the voices they hold.
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>

#include <cmath>

#include "platform/engine/clock.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

int voicesTaken = 0;

}  // namespace

void AudioSource::Play() {
  Stop();
  // An empty clip is refused, as Update takes a remainder by the length.
  if (!IsActiveAndEnabled() || !clip || clip->Length() == 0) return;
  _playing = clip;
  _time = 0;
  TakeVoice();
}

void AudioSource::Stop() {
  _playing = nullptr;
  if (!_voice) return;
  // The source goes before its buffer is let go, since OpenAL will not delete a buffer that is in
  // use.
  alDeleteSources(1, &_voice);
  --voicesTaken;
  _voice = 0;
  _buffer.reset();
}

void AudioSource::SetVolume(float volume) {
  _volume = Clamp01(volume);
  TuneVoice();
}

void AudioSource::SetPitch(float pitch) {
  _pitch = Clamp(pitch, 0, kMaxPitch);
  TuneVoice();
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  TuneVoice();
}

Tween& AudioSource::TweenVolume(float volume, float seconds) {
  return Tweens::To<&AudioSource::Volume, &AudioSource::SetVolume>(*this, volume, seconds);
}

Tween& AudioSource::TweenPitch(float pitch, float seconds) {
  return Tweens::To<&AudioSource::Pitch, &AudioSource::SetPitch>(*this, pitch, seconds);
}

void AudioSource::Update() {
  // An unloaded clip ends too.
  if (!_playing || HasVoiceEnded()) return Stop();
  if (_voice) return;
  _time += Time::UnscaledDelta() * _pitch;
  if (!_loop && Time::HasReached(_time, _playing->Length())) return Stop();
  // A looping clip of 2 seconds that has reached 2.5 goes on from 0.5.
  _time = std::fmod(_time, _playing->Length());
  TakeVoice();
}

void AudioSource::TakeVoice() {
  if (!AudioDevice::IsOpen() || voicesTaken == AudioDevice::kVoices) return;
  alGenSources(1, &_voice);
  if (!_voice) return;
  ++voicesTaken;
  _buffer = _playing->Buffer();
  alSourcei(_voice, AL_BUFFER, static_cast<ALint>(*_buffer));
  // The offset is counted within the attached buffer, so this comes after it.
  alSourcef(_voice, AL_SEC_OFFSET, static_cast<float>(_time));
  TuneVoice();
  alSourcePlay(_voice);
}

void AudioSource::TuneVoice() const {
  // Without a voice the settings just wait in the fields until TakeVoice applies them.
  if (!_voice) return;
  alSourcef(_voice, AL_GAIN, _volume);
  alSourcef(_voice, AL_PITCH, _pitch);
  alSourcei(_voice, AL_LOOPING, _loop);
}

bool AudioSource::HasVoiceEnded() const {
  // Without a voice this stays as it is, and the clock in Update decides the end.
  ALint state = AL_PLAYING;
  if (_voice) alGetSourcei(_voice, AL_SOURCE_STATE, &state);
  return state != AL_PLAYING;
}

}  // namespace quorlen
