#pragma once

#include <array>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace quorlen {

// A component that the frame loop calls, and that hosts routines.
class Behaviour : public Component {
 public:
  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // True from its `Enabled` call to its `Disabled` call.
  bool IsActiveAndEnabled() const { return _running; }

  // Runs its `Created` now, ahead of its turn, if its object is active and that has not run.
  void EnsureCreated();

  // Runs the routine's first step. It ends with this behaviour, or when the object is switched off. On an object that
  // is off, logs an error and gives null.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  // The life cycle. An error that leaves one of these calls is logged.

  // Once, as soon as it is on an active object, enabled or not.
  virtual void Created() {}
  virtual void Enabled() {}
  // Once, at the start of the first frame that finds it enabled, and before any per-frame call.
  virtual void FirstFrame() {}
  virtual void Disabled() {}
  // Only if it had its `Created`.
  virtual void Destroyed() {}

 private:
  friend class Engine;
  friend class RunningRoutine;
  enum Pass { kFirstFrame, kFixedUpdate, kUpdate, kLateUpdate, kPassCount };
  static constexpr int kUnlisted = -1, kNever = -2;

  // The per-frame calls. These defaults take the behaviour off the pass for good, so an override must not call them.
  virtual void FixedUpdate() { Leave(kFixedUpdate, kNever); }
  virtual void Update() { Leave(kUpdate, kNever); }
  virtual void LateUpdate() { Leave(kLateUpdate, kNever); }

  static void RunPass(Pass pass);
  void RunFirstFrame();
  void JoinPasses();
  void Leave(Pass pass, int place);
  void Refresh() final;
  void Finish() final;

  std::array<int, kPassCount> _places{kUnlisted, kUnlisted, kUnlisted, kUnlisted};
  bool _enabled = true;
  bool _running = false;
  bool _created = false;
  bool _creating = false;
  std::vector<RunningRoutine*> _routines;
};

}  // namespace quorlen
