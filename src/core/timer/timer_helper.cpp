/*
 * Owns the two managers through a scene object that is created on first use, is kept across
 * scenes, and ticks the game-time manager and then the real-time one on each update.
 */
#include "core/timer/timer_helper.h"

#include "platform/engine/clock.h"

namespace quorlen {

TimerRuntime::TimerRuntime()
    : _scaledHorologium(std::make_shared<Horologium>(&Time::Now)),
      _unscaledHorologium(std::make_shared<Horologium>(&Time::RealSinceStartup)) {}

void TimerRuntime::Created() {
  Owner().KeepAcrossScenes();
  Owner().Hide();
}

void TimerRuntime::Update() {
  _scaledHorologium->Tick();
  _unscaledHorologium->Tick();
}

TimerRuntime& TimerHelper::Runtime() {
  if (!_runtime) _runtime = SceneObject::Create("[TimerRuntime]")->AddComponent<TimerRuntime>();
  return *_runtime;
}

}  // namespace quorlen
