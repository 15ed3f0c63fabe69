#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/rig.h"
#include "platform/base/event.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Plays clips by name on its object, in game time. A clip that does not loop stops on its last pose.
class Animation : public Behaviour {
 public:
  static constexpr float kDefaultFade = 0.3f;

  // Both are false when it has no such clip. A clip that is playing goes on from where it is.
  bool Play(std::string_view name) { return CrossFade(name, 0); }
  bool CrossFade(std::string_view name, float seconds = kDefaultFade);
  // Leaves the pose as it is.
  void Stop() { _layers.clear(); }
  // One that is fading out no longer counts.
  bool IsPlaying(std::string_view name) const;
  bool IsPlayingAny() const { return !_layers.empty(); }

  std::vector<Ref<AnimationClip>> clips;
  // Whether the first clip starts whenever it is switched on.
  bool playAutomatically = false;

 private:
  struct Layer {
    Ref<AnimationClip> clip;
    Rig::Binding binding;
    double time = 0;
    float weight = 0;
  };

  void Enabled() override;
  void Disabled() override;

  void Advance();

  Rig _rig;
  std::vector<Layer> _layers;  // the last fades in and the others out
  float _fadeSeconds = 0;
  Subscription _frame;
};

}  // namespace quorlen
