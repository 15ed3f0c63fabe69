#pragma once

#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/scene_object.h"

namespace quorlen {

// The objects that one player's clips move. A frame's pose is built from `Rest`, through the clips, to `Apply`.
class Rig {
 public:
  // For each track of a clip, the part that it moves; -1 where its object is missing.
  using Binding = std::vector<int>;

  Binding Bind(const AnimationClip& clip, Transform& root);

  void Rest();
  // Adds that share of the clip's distance from rest. A looping clip's time wraps.
  void Blend(const AnimationClip& clip, const Binding& binding, double time, float weight);
  // Replaces what earlier clips gave the same channels.
  void Override(const AnimationClip& clip, const Binding& binding, double time);
  void Apply();

 private:
  // The position, rotation and scale of one moved object. It rests as it was when a clip first moved it.
  struct Part {
    Ref<Transform> transform;
    Vector3 rest[3], now[3];
    bool moved[3] = {};
  };

  void Sample(const AnimationClip& clip, const Binding& binding, double time, auto mix);

  std::vector<Part> _parts;
};

}  // namespace quorlen
