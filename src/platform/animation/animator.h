#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/rig.h"
#include "platform/base/event.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Plays one state in each of its layers, in game time; later layers override earlier ones. Whenever it is switched on,
// each layer starts in its first state.
class Animator : public Behaviour {
 public:
  // A message to the components of the animator's object.
  struct TimedEvent {
    float time = 0;  // into the clip
    std::string message;
    std::string argument;
  };
  struct State {
    std::string name;
    Ref<AnimationClip> clip;  // it says whether the state loops
    float speed = 1;
    std::string next;  // the state of its layer that follows when it ends
    std::vector<TimedEvent> events;
  };
  struct Layer {
    std::vector<State> states;
  };

  struct StateInfo {
    std::string name;
    bool loop = false;
    // In lengths of the clip, so past 1 after its end or its first round. A clip without length is at 1.
    float normalizedTime = 1;
    bool hasNext = false;
  };

  static void Describe(Type<Animator>& type);

  int LayerCount() const { return static_cast<int>(_layers.size()); }
  // Raises for a layer that it does not have.
  StateInfo CurrentState(int layer) const;
  // Starts the state over, in the first layer that has it. False when none has.
  bool Play(std::string_view state);
  // Advances it by hand, in place of this frame's own step. `speed` applies.
  void Simulate(float seconds);

  float speed = 1;  // not below 0

 private:
  struct Cursor {
    size_t state = 0;
    double time = 0;
    Rig::Binding binding;  // made at its first step
  };

  void Attached() override { _cursors.resize(_layers.size()); }
  void Enabled() override;
  void Disabled() override;

  void Advance(float seconds);
  void Step(size_t layer, double seconds, std::vector<const TimedEvent*>& due);

  std::vector<Layer> _layers;
  std::vector<Cursor> _cursors;
  Rig _rig;
  int64_t _simulatedFrame = -1;
  Subscription _frame;
};

}  // namespace quorlen
