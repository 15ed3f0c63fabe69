#pragma once

#include <memory>

#include "core/timer/horologium.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Advances a manager on game time and one on real time, every frame.
class TimerRuntime : public Behaviour {
 public:
  TimerRuntime();

  std::shared_ptr<Horologium> ScaledHorologium() const { return _scaledHorologium; }
  std::shared_ptr<Horologium> UnscaledHorologium() const { return _unscaledHorologium; }

 private:
  void Created() override;
  void Update() override;

  std::shared_ptr<Horologium> _scaledHorologium, _unscaledHorologium;
};

// The application's two timer managers.
class TimerHelper {
 public:
  static constexpr int MIN_STEP = Horologium::kStep;
  static constexpr int QUEUE_COUNT = Horologium::kSlots;

  // Creates "[TimerRuntime]", unless it exists. Asking for a manager does so too.
  static void Init() { Runtime(); }
  static std::shared_ptr<Horologium> GetScaledHorologium() { return Runtime().ScaledHorologium(); }
  static std::shared_ptr<Horologium> GetUnscaledHorologium() { return Runtime().UnscaledHorologium(); }

 private:
  static TimerRuntime& Runtime();

  static inline Ref<TimerRuntime> _runtime;
};

}  // namespace quorlen
