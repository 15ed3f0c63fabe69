#pragma once

#include <optional>
#include <vector>

namespace quorlen {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes. Without one, the curve runs straight toward the neighbouring key.
  std::optional<float> inTangent;
  std::optional<float> outTangent;
};

// A value over time: a cubic through its keys, level before the first and after the last.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // In order of time.
  const std::vector<Keyframe>& Keys() const { return _keys; }
  void SetKeys(std::vector<Keyframe> keys);
  // The time of the last key.
  float Length() const { return _keys.empty() ? 0 : _keys.back().time; }

  // 0 without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace quorlen
