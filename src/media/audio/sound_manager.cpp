/*
 * Plays registered clips through pooled players and keeps the active ones in `sound_list`, oldest
 * first. `Play` takes a player from the pool and lists it; once that has faded out, its callback
 * reaches `TakeBack`, which returns it. Loops that stop or change players walk the copy from
 * `NewestFirst`, since a player without a source leaves the list during `Stop`.
 */
#include "media/audio/sound_manager.h"

#include "assets/service/asset_helper.h"

namespace quorlen {

SoundManager::SoundManager()
    : sound_pool(std::make_shared<ObjectPool<Player>>([this] {
        // The manager is tested because a player may outlive it.
        return std::make_shared<Sound>(GetTransform(), [manager = Ref(this)](Sound& sound) {
          if (manager) manager->TakeBack(sound);
        });
      })) {}

void SoundManager::Created() {
  Owner().KeepAcrossScenes();
  Owner().GetOrAddComponent<AudioListener>();
}

void SoundManager::Update() {
  // Backward, because a player may leave the list at its turn.
  for (size_t index = sound_list.size(); index-- > 0;) {
    if (index < sound_list.size()) sound_list[index]->CheckUnwatched();
  }
}

void SoundManager::AddSoundPath(const std::string& key, int type, const std::string& path) {
  const Ref<AudioClip> clip = AssetHelper::LoadAsset<AudioClip>(path);
  if (!clip) return Log::Error("clip is null , path: {}", path);
  // A key that exists keeps its first clip.
  if (!clip_dir.try_emplace(key, type, clip).second) {
    throw ArgumentError(fmt::format("the sound \"{}\" is already registered", key));
  }
}

std::shared_ptr<Sound> SoundManager::Play(const std::string& clipName, bool isLoop, bool isIgroeTimeScale,
                                          Sound::Tag sign, Sound::Tag name) {
  const auto found = clip_dir.find(clipName);
  if (found == clip_dir.end()) return nullptr;
  const auto& [type, clip] = found->second;
  // Listed before it starts, so that `TakeBack` can find it. The caller's pointer is to a pooled
  // player, which may later play another clip.
  const Player sound = sound_list.emplace_back(sound_pool->Spawn());
  sound->Init(clip, isLoop, isIgroeTimeScale, type, std::move(sign), std::move(name),
              type == kMusic ? MusicVolume : EffectVolume);
  return sound;
}

void SoundManager::TakeBack(Sound& sound) {
  const Player player = sound.shared_from_this();
  // Returned to the pool only if it was still listed, so a repeated call cannot put it there
  // twice.
  if (std::erase(sound_list, player) > 0) sound_pool->Despawn(player);
}

void SoundManager::Stop(const Sound::Tag& name, const Sound::Tag& sign) {
  for (const Player& sound : NewestFirst()) {
    if (sound->IsPlaying() && sound->name == name && (!sign || sound->sign == sign)) return sound->Stop();
  }
}

// Without a sign this stops the players that have none, not all of them.
void SoundManager::Stop(const Sound::Tag& sign) {
  for (const Player& sound : NewestFirst()) {
    if (sound->sign == sign) sound->Stop();
  }
}

void SoundManager::Stop(int type) {
  for (const Player& sound : NewestFirst()) {
    if (sound->type == type) sound->Stop();
  }
}

void SoundManager::Stop() {
  for (const Player& sound : NewestFirst()) sound->Stop();
}

// Matches the type exactly: a sound of type 3 starts at the effect volume, but later effect
// changes do not reach it.
void SoundManager::Broadcast(int type, void (Sound::*change)(float), float value) {
  for (const Player& sound : NewestFirst()) {
    if (sound->type == type) (*sound.*change)(value);
  }
}

// The volume is also stored, for sounds that start later; a pitch applies just to those playing
// now.
void SoundManager::MusicVolumeChange(float volume) { Broadcast(kMusic, &Sound::SetVolume, MusicVolume = volume); }
void SoundManager::EffectVolumeChange(float volume) { Broadcast(kEffect, &Sound::SetVolume, EffectVolume = volume); }
void SoundManager::MusicPitchChange(float pitch) { Broadcast(kMusic, &Sound::SetPitch, pitch); }
void SoundManager::EffectPitchChange(float pitch) { Broadcast(kEffect, &Sound::SetPitch, pitch); }

std::vector<std::string> SoundManager::GetShowInfo() const {
  std::vector<std::string> lines;
  for (const Player& sound : NewestFirst()) {
    const Ref<AudioSource> source = sound->GetSource();
    if (!source) continue;
    // A sound named "a" without a sign, at volume and pitch 1, gives "a__1_1".
    lines.push_back(fmt::format("{0}_{1}_{2}_{3}", sound->name.value_or(""), sound->sign.value_or(""), source->Volume(),
                                source->Pitch()));
  }
  return lines;
}

void SoundHelper::Init() { _mgr = SceneObject::Create("[SoundManager]")->AddComponent<SoundManager>(); }

}  // namespace quorlen
