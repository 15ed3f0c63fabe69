/*
 * Keeps keyframes sorted by time and evaluates the cubic between the two keys around a given time.
 */
#include "platform/base/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.h"

namespace quorlen {

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // A NaN would break the sorting. The check comes first, so a refused list leaves the old keys in
  // place.
  if (std::ranges::any_of(keys, [](const Keyframe& key) { return !std::isfinite(key.time); })) {
    throw ArgumentError("a key's time must be finite");
  }
  std::ranges::stable_sort(keys, {}, &Keyframe::time);
  _keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  // Negated so that a NaN time ends here too.
  if (!(time >= _keys.front().time)) return _keys.front().value;
  // The first key strictly later, so `span` is above 0 even where keys share a time.
  const auto next = std::ranges::upper_bound(_keys, time, {}, &Keyframe::time);
  if (next == _keys.end()) return _keys.back().value;

  const Keyframe &a = next[-1], &b = *next;
  const float span = b.time - a.time, rise = b.value - a.value, t = (time - a.time) / span;
  const float leaving = a.outTangent ? *a.outTangent * span : rise, arriving = b.inTangent ? *b.inTangent * span : rise;
  // Without tangents the higher terms cancel, leaving a.value + t * rise.
  return a.value + t * (leaving + t * (3 * rise - 2 * leaving - arriving + t * (leaving + arriving - 2 * rise)));
}

}  // namespace quorlen
