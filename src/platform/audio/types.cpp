/*
 * Registers the audio types and their members with the reflection system under their "Engine."
 * names. Volume, pitch and loop are given as getter and setter pairs, so a write made through them
 * is clamped and reaches a playing voice.
 */
#include "platform/audio/audio_source.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<AudioClip, Asset>("Engine.AudioClip").Property<&AudioClip::Length>("length");

  types.Add<AudioSource, Behaviour>("Engine.AudioSource")
      .Field<&AudioSource::clip>("clip")
      .Field<&AudioSource::Volume, &AudioSource::SetVolume>("volume")
      .Field<&AudioSource::Pitch, &AudioSource::SetPitch>("pitch")
      .Field<&AudioSource::Loops, &AudioSource::SetLoop>("loop")
      .Property<&AudioSource::IsPlaying>("isPlaying")
      .Method<&AudioSource::Play>("Play")
      .Method<&AudioSource::Stop>("Stop")
      .Method<&AudioSource::TweenVolume>("TweenVolume")
      .Method<&AudioSource::TweenPitch>("TweenPitch");
  // Has no members to list: switching it on and off is all it does.
  types.Add<AudioListener, Behaviour>("Engine.AudioListener");
});

}  // namespace
}  // namespace quorlen
