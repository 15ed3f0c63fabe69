/*
 * Measures real time from program startup, or gives the unscaled frame time when frames are
 * stepped by hand, and guards the time scale's range.
 */
#include "platform/engine/clock.h"

#include <fmt/core.h>

#include <chrono>

#include "platform/base/errors.h"

namespace quorlen {
namespace {

const auto kStartup = std::chrono::steady_clock::now();

}  // namespace

double Time::RealSinceStartup() {
  if (!_followsWallClock) return _unscaledNow;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}

void Time::SetScale(float scale) {
  // Negating the whole test refuses NaN too.
  if (!(scale >= 0 && scale <= 100)) throw OutOfRangeError(fmt::format("{} is not between 0 and 100", scale));
  _scale = scale;
}

}  // namespace quorlen
