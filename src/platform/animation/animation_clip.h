#pragma once

#include <string>
#include <vector>

#include "platform/base/animation_curve.h"
#include "platform/engine/asset.h"

namespace quorlen {

// Keyframed movement of the objects at and below an animated one. An ".anim" file loads as one.
class AnimationClip : public Asset {
 public:
  // Each is local to the object's parent. Rotations are Euler angles.
  enum class Channel { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };

  struct Track {
    std::string path = ".";  // from the animated object
    Channel channel = Channel::PositionX;
    AnimationCurve curve;
  };

  // The time of its last key.
  float Length() const;

  std::vector<Track> tracks;
  bool loop = false;
};

}  // namespace quorlen
