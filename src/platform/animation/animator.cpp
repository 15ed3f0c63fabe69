/*
 * Steps each layer's current state through its clip, poses the object and sends the timed events
 * passed on the way. A `Cursor` holds a layer's state, clip time and binding; `Play`, `Disabled`
 * and `Step` start a state from 0 by replacing it whole. `Advance` runs from the Animation phase
 * or from `Simulate`, and steps all layers before it poses any.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/errors.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/script/value.h"

namespace quorlen {
namespace {

// Caps speeds and simulated seconds, so that an infinite one still gives a finite time.
constexpr float kMaxFactor = 1e6f;

// An empty name matches nothing, so a state with an empty `next` has no follower. Of equal names
// the first wins.
std::optional<size_t> IndexOf(const Animator::Layer& layer, std::string_view name) {
  const auto found = std::ranges::find(layer.states, name, &Animator::State::name);
  if (name.empty() || found == layer.states.end()) return std::nullopt;
  return found - layer.states.begin();
}

double LengthOf(const Animator::State& state) { return state.clip ? state.clip->Length() : 0; }
bool Loops(const Animator::State& state) { return state.clip && state.clip->loop; }

}  // namespace

Animator::StateInfo Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= std::ssize(_cursors)) throw OutOfRangeError(fmt::format("there is no layer {}", layer));
  if (_layers[layer].states.empty()) return {};
  const Cursor& cursor = _cursors[layer];
  const State& state = _layers[layer].states[cursor.state];
  const double length = LengthOf(state);
  // The cursor's time is not wrapped: 3 in a clip of length 2 gives 1.5.
  return {state.name, Loops(state), length > 0 ? static_cast<float>(cursor.time / length) : 1,
          IndexOf(_layers[layer], state.next).has_value()};
}

bool Animator::Play(std::string_view state) {
  for (size_t layer = 0; layer < _cursors.size(); ++layer) {
    if (const std::optional<size_t> index = IndexOf(_layers[layer], state)) return _cursors[layer] = {*index}, true;
  }
  return false;
}

void Animator::Simulate(float seconds) {
  // Makes the Animation phase skip its own step if it comes later in this frame.
  _simulatedFrame = Time::FrameCount();
  if (IsActiveAndEnabled()) Advance(Clamp(seconds, 0, kMaxFactor));
}

void Animator::Enabled() {
  _frame = Engine::On(Phase::Animation).Subscribe([this] {
    if (_simulatedFrame != Time::FrameCount()) Advance(Time::Delta());
  });
}

void Animator::Disabled() {
  _frame.Reset();
  std::ranges::fill(_cursors, Cursor());
}

void Animator::Advance(float seconds) {
  std::vector<const TimedEvent*> due;
  for (size_t layer = 0; layer < _cursors.size(); ++layer) Step(layer, seconds * Clamp(speed, 0, kMaxFactor), due);

  _rig.Rest();
  for (size_t layer = 0; layer < _cursors.size(); ++layer) {
    Cursor& cursor = _cursors[layer];
    const std::vector<State>& states = _layers[layer].states;
    const AnimationClip* clip = states.empty() ? nullptr : states[cursor.state].clip.Get();
    if (!clip) continue;
    // Empty again after each change of state, because a binding fits the tracks of one clip only.
    if (cursor.binding.empty()) cursor.binding = _rig.Bind(*clip, GetTransform());
    _rig.Override(*clip, cursor.binding, cursor.time);
  }
  _rig.Apply();

  // Last, because a receiver may switch it off or start another state.
  for (const TimedEvent* event : due) {
    if (!IsActiveAndEnabled()) return;
    if (!Owner().SendMessage(event->message, Value(event->argument))) {
      Log::Error("The animation event \"{}\" of \"{}\" has no receiver", event->message, Name());
    }
  }
}

void Animator::Step(size_t layer, double seconds, std::vector<const TimedEvent*>& due) {
  if (_layers[layer].states.empty()) return;
  Cursor& cursor = _cursors[layer];
  const State& state = _layers[layer].states[cursor.state];
  const double length = LengthOf(state), from = cursor.time;
  cursor.time += seconds * Clamp(state.speed, 0, kMaxFactor);

  // However many rounds a step spans, an event comes once in it.
  for (const TimedEvent& event : state.events) {
    double at = std::clamp<double>(event.time, 0, length);
    // Moves the event to its first round not before `from`: at 0.5 in a length of 2, with `from`
    // at 4.2, ceil(1.85) = 2 rounds give 4.5.
    if (Loops(state) && length > 0) at += std::max(std::ceil((from - at) / length), 0.0) * length;
    const bool isLast = !Loops(state) && at == length && length > 0;
    // A step includes its start and excludes its end, so an event where two steps meet comes once.
    // For the end of a clip that does not loop it is the reverse, as the state may be left on
    // reaching it: with length 1, the step from 0.9 to 1 sends the event and the one from 1 does
    // not.
    if (isLast ? from < at && at <= cursor.time : from <= at && at < cursor.time) due.push_back(&event);
  }
  // A step of 0 never changes the state, even without a clip. A looping state that has a `next`
  // leaves after its first round. Time past the end is dropped: at 1.3 in a length of 1, the next
  // state starts at 0.
  if (cursor.time == from || cursor.time < length) return;
  if (const std::optional<size_t> next = IndexOf(_layers[layer], state.next)) cursor = {*next};
}

}  // namespace quorlen
