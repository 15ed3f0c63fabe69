#include "media/audio/sound_playing.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Tag = const Sound::Tag&;
  types.Add<Sound>("AudioSound.Sound")
      .Property<&Sound::type>("type")
      .Property<&Sound::sign>("sign")
      .Property<&Sound::name>("name")
      .Property<&Sound::isIgroeTimeScale>("isIgroeTimeScale")
      .Property<&Sound::Coroutine>("coroutine")
      .Property<&Sound::GetSource>("Source")
      .Method<&Sound::Init>("Init")
      .Method<&Sound::GetSource>("GetSource")
      .Method<&Sound::SetVolume>("SetVolume")
      .Method<&Sound::SetPitch>("SetPitch")
      .Method<&Sound::Stop>("Stop");

  types.Add<SoundManager, Behaviour>("AudioSound.SoundManager")
      .Field<&SoundManager::MusicVolume>("MusicVolume")
      .Field<&SoundManager::EffectVolume>("EffectVolume")
      .Method<&SoundManager::AddSoundPath>("AddSoundPath")
      .Method<&SoundManager::Play>("Play", Defaults(false, false, nullptr, nullptr))
      .Method<Overload<void()>(&SoundManager::Stop)>("Stop")
      .Method<Overload<void(int)>(&SoundManager::Stop)>("Stop")
      .Method<Overload<void(Tag)>(&SoundManager::Stop)>("Stop")
      .Method<Overload<void(Tag, Tag)>(&SoundManager::Stop)>("Stop")
      .Method<&SoundManager::MusicVolumeChange>("MusicVolumeChange")
      .Method<&SoundManager::EffectVolumeChange>("EffectVolumeChange")
      .Method<&SoundManager::MusicPitchChange>("MusicPitchChange")
      .Method<&SoundManager::EffectPitchChange>("EffectPitchChange")
      .Method<&SoundManager::GetShowInfo>("GetShowInfo");
  types.Add<SoundHelper>("SoundHelper").Method<&SoundHelper::GetSoundManager>("GetSoundManager");

  types.Add<SoundItem>("SoundItem")
      .Saved<&SoundItem::_clipName>("_clipName")
      .Saved<&SoundItem::_target>("_target")
      .Saved<&SoundItem::_isLoop>("_isLoop")
      .Saved<&SoundItem::_isIgroeTimeScale>("_isIgroeTimeScale")
      .Saved<&SoundItem::_sign>("_sign")
      .Saved<&SoundItem::_name>("_name");
  types.Add<SoundPlaying, Behaviour>("SoundPlaying")
      .Saved<&SoundPlaying::item_list>("item_list")
      .Method<&SoundPlaying::PlayByName>("PlayByName")
      .Method<&SoundPlaying::PlayBySign>("PlayBySign")
      .Method<&SoundPlaying::StopByName>("StopByName")
      .Method<&SoundPlaying::StopBySign>("StopBySign");
});

}  // namespace
}  // namespace quorlen
