#pragma once

#include <cstdint>

namespace quorlen {

// The frame loop's clocks, in seconds. Game time is scaled; unscaled time is not.
class Time {
 public:
  static constexpr double kFixedStep = 0.02;

  static double Now() { return _now; }
  static double UnscaledNow() { return _unscaledNow; }
  // The game time of the latest fixed step.
  static double FixedNow() { return _fixedNow; }
  // The length of this frame. Inside a fixed step, `Delta` is the step's.
  static float Delta() { return _delta; }
  static float UnscaledDelta() { return _unscaledDelta; }
  // Keeps running inside a frame, unless the frames are stepped by hand.
  static double RealSinceStartup();
  static bool IsStepped() { return !_followsWallClock; }
  static int64_t FrameCount() { return _frameCount; }

  // Compares two readings of one clock. Frame lengths that add up to a wait fall short of it by rounding.
  static bool HasReached(double now, double due) { return !(now + 1e-6 < due); }

  static float Scale() { return _scale; }
  // Between 0 and 100. Holds from the next frame on.
  static void SetScale(float scale);

 private:
  friend class Engine;

  static inline double _now = 0, _unscaledNow = 0, _fixedNow = 0;
  static inline float _delta = 0, _unscaledDelta = 0, _scale = 1;
  static inline int64_t _frameCount = 0;
  static inline bool _followsWallClock = false;
};

}  // namespace quorlen
