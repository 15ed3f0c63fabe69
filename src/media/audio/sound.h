#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"

namespace quorlen {

// One pooled player, with a source on an object of its own. It plays, fades out, and is handed back.
class Sound : public std::enable_shared_from_this<Sound> {
 public:
  using Tag = std::optional<std::string>;

  static constexpr float kFadeSeconds = 1, kPitchSeconds = 0.2f;

  Sound(Ref<Transform> parent, Callback<void(Sound&)> despawn);

  void Init(Ref<AudioClip> clip, bool isLoop, bool isIgroeTimeScale, int type, Tag sign, Tag name, float volume);
  Ref<AudioSource> GetSource() const { return Source; }

  // All three do nothing once it is stopping.
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void Stop();

  bool IsPlaying() const { return _playing; }
  // The index of its end watch on the global routine driver; -1 while it is stopping or stopped.
  int Coroutine() const { return _playing ? coroutine : -1; }
  // Stands in for an end watch that a reset of the driver has ended.
  void CheckUnwatched();

  int type = 0;
  Tag sign, name;
  // It keeps its pitch.
  bool isIgroeTimeScale = false;

 private:
  static Routine WatchEnd(std::weak_ptr<Sound> sound);

  void Play();
  void StopWatching();
  bool HasEnded() const { return !Source || !Source->IsPlaying(); }
  void Release();

  Ref<Transform> _parent;
  Callback<void(Sound&)> DeSpawn;
  Ref<AudioSource> Source;
  int coroutine = -1;
  // Indexes start again after a reset of the driver, so it is stopped through this.
  RoutineHandle _watch;
  bool _playing = false;
  uint64_t _plays = 0;
};

}  // namespace quorlen
