#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace quorlen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Parabolic hops, each half as long as the one after it.
float BounceIn(float t) {
  float at = t * 2.75f;
  for (float width = 0.25f; width < 2; at -= width, width *= 2) {
    if (at < width) return at * (width - at);
  }
  return at * (2 - at);
}

// The "In" form of each shape, in the order of `Ease`. The other two forms are mirrored from it.
constexpr float (*kShapes[])(float) = {
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / 0.3f); },
    [](float t) { return t * t * (t + 1.70158f * (t - 1)); },
    BounceIn,
};

}  // namespace

float Eased(Ease ease, float t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::Linear) return t;
  const int index = static_cast<int>(ease == Ease::Unset ? Ease::OutQuad : ease) - static_cast<int>(Ease::InSine);
  const auto in = kShapes[index / 3];
  switch (index % 3) {
    case 0:
      return in(t);
    case 1:
      return 1 - in(1 - t);
    default:
      return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
  }
}

}  // namespace quorlen
