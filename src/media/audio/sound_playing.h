#pragma once

#include <string>
#include <vector>

#include "media/audio/sound_manager.h"

namespace quorlen {

struct SoundItem {
  std::string _clipName;
  Ref<SceneObject> _target;  // with a button or a toggle
  bool _isLoop = false;
  bool _isIgroeTimeScale = false;
  Sound::Tag _sign, _name;
};

// Binds sounds to a template's buttons and toggles, and plays them by name or sign.
class SoundPlaying : public Behaviour {
 public:
  // The last item of that name.
  void PlayByName(const Sound::Tag& name);
  void StopByName(const Sound::Tag& name);
  void PlayBySign(const Sound::Tag& sign);
  void StopBySign(const Sound::Tag& sign) { Manager().Stop(sign); }

  std::vector<SoundItem> item_list;

 private:
  void Created() override;
  void Destroyed() override { _bindings.clear(); }

  SoundManager& Manager() const;
  // Warns when there is none.
  const SoundItem* Named(const Sound::Tag& name) const;
  void Play(const SoundItem& item) const;

  // None in the first scene, which is built before the manager.
  Ref<SoundManager> soundMgr = SoundHelper::GetSoundManager();
  std::vector<Subscription> _bindings;
};

}  // namespace quorlen
