/*
 * Moves tweens along their time and lets a sequence drive others. `Seek` is the centre: it turns a
 * time into eased progress, passes that to `Apply`, and finishes the tween at its end. A sequence
 * is itself a tween whose `Apply` seeks its steps, so nesting is plain recursion. Completion and
 * killing both go through `Kill`; `_complete` tells them apart.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clock.h"

namespace quorlen {
namespace {

float CheckedSeconds(float seconds) {
  if (!std::isfinite(seconds)) throw ArgumentError("a tween's length must be finite");
  return std::max(seconds, 0.f);
}

}  // namespace

Tween::Tween(float duration, Ease ease) : _duration(CheckedSeconds(duration)), _ease(ease) {}

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  _curve.reset();
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (curve.Keys().empty()) return SetEase(Ease::Linear);
  _curve = std::move(curve);
  return *this;
}

Tween& Tween::OnComplete(Action callback) {
  // Once done, a tween would never call it, so it is not kept.
  if (!IsDone()) _onComplete = std::move(callback);
  return *this;
}

Tween& Tween::Play() {
  _paused = false;
  return *this;
}

Tween& Tween::Pause() {
  _paused = true;
  return *this;
}

void Tween::Kill() {
  if (IsDone()) return;
  // `Ended` or a waiting owner may drop the last other reference while this still runs.
  const std::shared_ptr<Tween> self = shared_from_this();
  _onComplete = nullptr;
  Finish();
  Ended();
}

void Tween::Seek(double time) {
  _elapsed = time;
  const bool atEnd = Time::HasReached(time, _duration);
  // Half a second into 2 gives 0.25, which `OutQuad` eases to 0.4375. At the end it is exactly 1,
  // however far the frame overshot.
  const float t = atEnd ? 1 : static_cast<float>(time / _duration);
  if (!LogErrors([&] { Apply(_curve ? _curve->Evaluate(t * _curve->Length()) : Eased(_ease, t)); })) Kill();
  if (!atEnd || IsDone()) return;
  _complete = true;
  // Taken out first, since `Kill` clears it. It runs last, when the tween is already done.
  const Action callback = std::exchange(_onComplete, nullptr);
  Kill();
  if (callback) LogErrors(callback);
}

Sequence& Sequence::Append(Tween& step) {
  // Kept because `Insert` moves `_duration`. After appending 2 seconds and joining 3, the next
  // step starts at 3.
  const float end = _duration;
  Insert(end, step);
  _lastAppended = end;
  return *this;
}

Sequence& Sequence::Join(Tween& step) {
  Insert(_lastAppended, step);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  RequireOpen();
  _lastAppended = _duration;
  _duration += CheckedSeconds(seconds);
  return *this;
}

void Sequence::RequireOpen() const {
  if (IsDone() || _elapsed > 0 || _inSequence) {
    throw InvalidOperationError("a sequence cannot change once it has started or is part of another");
  }
}

void Sequence::Insert(float start, Tween& step) {
  constexpr int kMaxHeight = 64;
  RequireOpen();
  if (&step == this || step.IsDone() || step._elapsed > 0 || step._inSequence) {
    throw InvalidOperationError("only a new tween can join a sequence");
  }
  if (const auto* inner = dynamic_cast<const Sequence*>(&step)) {
    // A sequence of plain tweens has height 1, and each level around it adds one. The limit bounds
    // the recursion.
    if (inner->_height == kMaxHeight) throw OverflowError("sequences are nested too deeply");
    _height = std::max(_height, inner->_height + 1);
  }
  step._inSequence = true;
  _steps.push_back({start, step.shared_from_this()});
  _duration = std::max(_duration, start + step._duration);
}

void Sequence::Apply(float progress) {
  const double time = static_cast<double>(progress) * _duration;
  for (size_t i = 0; i < _steps.size() && !IsDone(); ++i) {
    // A copy, because a callback may kill this sequence, and `Ended` then empties `_steps`.
    const Step step = _steps[i];
    if (step.tween->IsDone() || !Time::HasReached(time, step.start)) continue;
    // At the end each step gets its own full length, so rounding cannot leave it just short.
    step.tween->Seek(progress == 1 ? step.tween->_duration : time - step.start);
    if (step.tween->IsDone() && !step.tween->IsComplete()) Kill();
  }
}

bool Sequence::Affects(const Object& target) const {
  return std::ranges::any_of(_steps, [&](const Step& step) { return step.tween->Affects(target); });
}

bool Sequence::Orphaned() const {
  return std::ranges::any_of(_steps, [](const Step& step) { return !step.tween->IsDone() && step.tween->Orphaned(); });
}

void Sequence::Ended() {
  // Runs on completion too, and kills any step that a curve ending below 1 left unfinished.
  for (const Step& step : std::exchange(_steps, {})) step.tween->Kill();
}

}  // namespace quorlen
