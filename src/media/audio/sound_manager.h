#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/object_pool.h"
#include "media/audio/sound.h"

namespace quorlen {

// Plays registered clips by key, through pooled players, at the music volume or the effect volume.
class SoundManager : public Behaviour {
 public:
  static constexpr int kMusic = 1, kEffect = 2;

  struct SoundInfo {
    int type = 0;  // any but `kMusic` starts at the effect volume
    Ref<AudioClip> clip;
  };

  SoundManager();

  // Raises for a key that it has. A missing clip is logged.
  void AddSoundPath(const std::string& key, int type, const std::string& path);
  // Null for an unknown key.
  std::shared_ptr<Sound> Play(const std::string& clipName, bool isLoop, bool isIgroeTimeScale, Sound::Tag sign,
                              Sound::Tag name);

  // The newest player of that name, and of that sign if one is given.
  void Stop(const Sound::Tag& name, const Sound::Tag& sign);
  void Stop(const Sound::Tag& sign);
  void Stop(int type);
  void Stop();

  void MusicVolumeChange(float volume);
  void EffectVolumeChange(float volume);
  void MusicPitchChange(float pitch);
  void EffectPitchChange(float pitch);

  // The name, sign, volume and pitch of each live player, newest first.
  std::vector<std::string> GetShowInfo() const;

  float MusicVolume = 1;
  float EffectVolume = 1;

 private:
  using Player = std::shared_ptr<Sound>;

  void Created() override;
  void Update() override;

  std::vector<Player> NewestFirst() const { return {sound_list.rbegin(), sound_list.rend()}; }
  void Broadcast(int type, void (Sound::*change)(float), float value);
  void TakeBack(Sound& sound);

  std::shared_ptr<ObjectPool<Player>> sound_pool;
  std::map<std::string, SoundInfo> clip_dir;
  std::vector<Player> sound_list;
};

// The application's one sound manager.
class SoundHelper {
 public:
  // Call once, after the first scene has loaded.
  static void Init();
  static Ref<SoundManager> GetSoundManager() { return _mgr; }

 private:
  static inline Ref<SoundManager> _mgr;
};

}  // namespace quorlen
