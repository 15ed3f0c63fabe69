#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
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
  // The position, rotation and scale of one moved object. It rests as it was when a clip first moved it.
  struct Pose {
    Ref<Transform> transform;
    Vector3 rest[3], now[3];
    bool moved[3] = {};
  };
  struct Layer {
    Ref<AnimationClip> clip;
    std::vector<int> poses;  // for each track; -1 where its object is missing
    double time = 0;
    float weight = 0;
  };

  void Enabled() override;
  void Disabled() override;

  Layer Bind(AnimationClip& clip);
  void Advance();
  void Apply();

  std::vector<Pose> _poses;
  std::vector<Layer> _layers;  // the last fades in and the others out
  float _fadeSeconds = 0;
  Subscription _frame;
};

}  // namespace quorlen
