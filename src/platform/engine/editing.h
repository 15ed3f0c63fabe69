#pragma once

namespace quorlen {

// While a scene is being edited nothing plays: behaviours get no life-cycle calls, unless they derive from this.
class RunsWhileEditing {};

class Editing {
 public:
  // For the rest of the run.
  static void Begin() { _isOn = true; }
  static bool IsOn() { return _isOn; }

 private:
  static inline bool _isOn = false;
};

}  // namespace quorlen
