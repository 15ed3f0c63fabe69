/*
 * Registers the sound classes with the reflection system, giving each type and member the name
 * that callers outside C++ see. The work is one function handed to the namespace-scope constant
 * `kTypes`, so nothing here has to be called by hand. The quoted names are separate from the C++
 * ones: renaming a member leaves its registered name as it was.
 */
#include "media/audio/sound_playing.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Tag = const Sound::Tag&;
  // `GetSource` is registered twice, as the property "Source" and as a method, so a change to its
  // signature must suit both.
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

  // The four defaults of `Play` belong to its last four parameters, so only the key is required.
  // `Stop` has four overloads under one name, and `Overload` picks each by its parameter types,
  // because the bare member pointer would be ambiguous. Mind the order of the tags: `Play` takes
  // the sign before the name, the two-argument `Stop` the name before the sign. Both have the same
  // type, so a swap still compiles.
  types.Add<SoundManager, Behaviour>("AudioSound.SoundManager")
      .About("Plays the game's clips by key: type 1 is music, any other an effect.")
      .Field<&SoundManager::MusicVolume>("MusicVolume")
      .Field<&SoundManager::EffectVolume>("EffectVolume")
      .Method<&SoundManager::AddSoundPath>("AddSoundPath")
      .Doc("Names a clip by its location. Raises for a key that it has; a missing clip is logged.",
           {"key", "type", "location"})
      .Method<&SoundManager::Play>("Play", Defaults(false, false, nullptr, nullptr))
      .Doc("Plays the clip of that key, with a sign and a name to stop it by; nil for an unknown key.",
           {"key", "isLoop", "isIgroeTimeScale", "sign", "name"})
      .Method<Overload<void()>(&SoundManager::Stop)>("Stop")
      .Doc("Stops every player.")
      .Method<Overload<void(int)>(&SoundManager::Stop)>("Stop")
      .Doc("Stops the players of that type.", {"type"})
      .Method<Overload<void(Tag)>(&SoundManager::Stop)>("Stop")
      .Doc("Stops the newest player of that sign.", {"sign"})
      .Method<Overload<void(Tag, Tag)>(&SoundManager::Stop)>("Stop")
      .Doc("Stops the newest player of that name, and of that sign if one is given.", {"name", "sign"})
      .Method<&SoundManager::MusicVolumeChange>("MusicVolumeChange")
      .Doc("Sets the music's volume, 0 to 1, and that of the music playing.", {"volume"})
      .Method<&SoundManager::EffectVolumeChange>("EffectVolumeChange")
      .Doc("Sets the effects' volume, 0 to 1, and that of the effects playing.", {"volume"})
      .Method<&SoundManager::MusicPitchChange>("MusicPitchChange")
      .Doc("Sets the pitch of the music playing.", {"pitch"})
      .Method<&SoundManager::EffectPitchChange>("EffectPitchChange")
      .Doc("Sets the pitch of the effects playing.", {"pitch"})
      .Method<&SoundManager::GetShowInfo>("GetShowInfo")
      .Doc("The name, sign, volume and pitch of each live player, newest first.");
  // Only the getter is registered, so a caller gets nil rather than an error before the manager
  // exists.
  types.Add<SoundHelper>("SoundHelper")
      .Method<&SoundHelper::GetSoundManager>("GetSoundManager")
      .Doc("The application's one sound manager; nil until the first scene has loaded.");

  // The saved names repeat the field names, underscore included.
  types.Add<SoundItem>("SoundItem")
      .Saved<&SoundItem::_clipName>("_clipName")
      .Saved<&SoundItem::_target>("_target")
      .Saved<&SoundItem::_isLoop>("_isLoop")
      .Saved<&SoundItem::_isIgroeTimeScale>("_isIgroeTimeScale")
      .Saved<&SoundItem::_sign>("_sign")
      .Saved<&SoundItem::_name>("_name");
  // `item_list` holds the `SoundItem` type registered just above. `soundMgr` and the bindings are
  // not registered: they are set up anew for each object.
  types.Add<SoundPlaying, Behaviour>("SoundPlaying")
      .Saved<&SoundPlaying::item_list>("item_list")
      .Method<&SoundPlaying::PlayByName>("PlayByName")
      .Method<&SoundPlaying::PlayBySign>("PlayBySign")
      .Method<&SoundPlaying::StopByName>("StopByName")
      .Method<&SoundPlaying::StopBySign>("StopBySign");
});

}  // namespace
}  // namespace quorlen
