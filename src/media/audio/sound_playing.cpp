/*
 * Connects each item that has a target to its button or toggle, and also plays and stops items by
 * name or sign. Every play goes through `Play`, which hands the item's fields to the sound
 * manager, and `Manager` throws if there is none.
 */
#include "media/audio/sound_playing.h"

#include <ranges>

#include "platform/toolkit/button.h"
#include "platform/toolkit/toggle.h"

namespace quorlen {

void SoundPlaying::Created() {
  for (const SoundItem& item : std::vector(item_list.rbegin(), item_list.rend())) {
    if (!item._target) continue;
    if (const Ref<Button> button = item._target->GetComponent<Button>()) {
      // The item is captured by value, so later edits to `item_list` do not reach a binding made
      // here.
      _bindings.push_back(button->onClick.Subscribe([this, item] { LogErrors([&] { Play(item); }); }));
    } else if (const Ref<Toggle> toggle = item._target->GetComponent<Toggle>()) {
      // The toggle's new value is ignored: switching on and switching off both play the clip.
      _bindings.push_back(toggle->onValueChanged.Subscribe([this, item](bool) { LogErrors([&] { Play(item); }); }));
    } else {
      Log::Warning("{}不存在激活音频对象！", item._target->Name());
    }
  }
}

void SoundPlaying::PlayByName(const Sound::Tag& name) {
  if (const SoundItem* item = Named(name)) Play(*item);
}

void SoundPlaying::StopByName(const Sound::Tag& name) {
  if (const SoundItem* item = Named(name)) Manager().Stop(item->_name, item->_sign);
}

void SoundPlaying::PlayBySign(const Sound::Tag& sign) {
  // Walks a copy, so a change to `item_list` during a play cannot invalidate the loop.
  for (const SoundItem& item : std::vector(item_list.rbegin(), item_list.rend())) {
    if (item._sign == sign) Play(item);
  }
}

SoundManager& SoundPlaying::Manager() const {
  if (!soundMgr) throw InvalidOperationError(fmt::format("\"{}\" has no sound manager", Name()));
  return *soundMgr;
}

// The pointer leads into `item_list`, so use it before that vector changes.
const SoundItem* SoundPlaying::Named(const Sound::Tag& name) const {
  for (const SoundItem& item : std::views::reverse(item_list)) {
    if (item._name == name) return &item;
  }
  Log::Warning("音频名称错误！");
  return nullptr;
}

void SoundPlaying::Play(const SoundItem& item) const {
  Manager().Play(item._clipName, item._isLoop, item._isIgroeTimeScale, item._sign, item._name);
}

}  // namespace quorlen
