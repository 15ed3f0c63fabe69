/*
 * Carries one pooled player through its cycle: `Init` sets up the source and plays, a routine
 * watches for the end, `Stop` fades out, and `Release` resets the source and hands the player
 * back.
 */
#include "media/audio/sound.h"

#include "core/app/global.h"
#include "core/thread/coroutine_helper.h"
#include "platform/tween/tweens.h"

namespace quorlen {

Sound::Sound(Ref<Transform> parent, Callback<void(Sound&)> despawn)
    : _parent(std::move(parent)), DeSpawn(std::move(despawn)) {}

void Sound::Init(Ref<AudioClip> clip, bool isLoop, bool isIgroeTimeScale, int type, Tag sign, Tag name, float volume) {
  // On first use, and again if a script has destroyed it.
  if (!Source) Source = SceneObject::Create("[Sound Player]", _parent.Get())->AddComponent<AudioSource>();
  this->type = type;
  this->sign = std::move(sign);
  this->name = std::move(name);
  this->isIgroeTimeScale = isIgroeTimeScale;
  // Raised before the tweens are killed, so that a fade left from an earlier play finds another
  // number and does not release this one.
  ++_plays;
  Tweens::Kill(*Source);
  Source->clip = std::move(clip);
  Source->SetLoop(isLoop);
  Source->SetVolume(volume);
  Play();
}

void Sound::Play() {
  StopWatching();
  Source->SetEnabled(true);
  Source->Play();
  _playing = true;
  coroutine = Global::StartCoroutine(WatchEnd(weak_from_this()));
  _watch = CoroutineHelper::Global()->GetCoroutineAtIndex(coroutine);
}

// Holds the player weakly between frames, so that the watch does not keep it alive.
Routine Sound::WatchEnd(std::weak_ptr<Sound> sound) {
  while (!sound.expired() && !sound.lock()->HasEnded()) co_await NextFrame();
  if (const std::shared_ptr<Sound> self = sound.lock()) self->Stop();
}

void Sound::CheckUnwatched() {
  if (_playing && (!_watch || _watch->IsDone()) && HasEnded()) Stop();
}

void Sound::StopWatching() {
  if (const RoutineHandle watch = std::exchange(_watch, nullptr)) watch->Stop();
}

void Sound::SetVolume(float volume) {
  if (!_playing || !Source) return;
  Tweens::Kill(*Source);
  Source->TweenVolume(volume, kFadeSeconds);
}

void Sound::SetPitch(float pitch) {
  if (!_playing || !Source || isIgroeTimeScale) return;
  Tweens::Kill(*Source);
  Source->TweenPitch(pitch, kPitchSeconds);
}

void Sound::Stop() {
  // A second call during the fade does nothing, so the player is released once.
  if (!std::exchange(_playing, false)) return;
  // Cleared at once, so that a search by name does not find a player that is fading.
  sign = name = std::nullopt;
  StopWatching();
  if (!Source) return Release();
  // A volume change that is under way would fight the fade.
  Tweens::Kill(*Source);
  // However the fade ends, the player must come back.
  Source->TweenVolume(0, kFadeSeconds).WhenDone([sound = weak_from_this(), play = _plays] {
    if (const std::shared_ptr<Sound> self = sound.lock(); self && self->_plays == play) self->Release();
  });
}

void Sound::Release() {
  if (Source) {
    Source->SetEnabled(false);
    Tweens::Kill(*Source);
    Source->SetVolume(1);
    Source->SetPitch(1);
  }
  // Last, because the player may be given out again from here on.
  DeSpawn(*this);
}

}  // namespace quorlen
