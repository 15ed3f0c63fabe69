#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/animation_curve.h"
#include "platform/base/object.h"
#include "platform/engine/operation.h"
#include "platform/tween/ease.h"

namespace quorlen {

// A change over game time. It plays from the moment `Tweens` makes it, and is done when it has completed or been
// killed; the destruction of its target kills it. To keep one beyond a call, hold `shared_from_this()`.
class Tween : public Operation, public std::enable_shared_from_this<Tween> {
 public:
  float Duration() const { return _duration; }
  Tween& SetEase(Ease ease);
  // The curve's whole length is fitted to the tween's. One without keys is a straight line.
  Tween& SetEase(AnimationCurve curve);
  // Not called when it is killed. An error of the callback is logged.
  Tween& OnComplete(Action callback);

  Tween& Play();
  Tween& Pause();
  // Ends it where it is.
  void Kill();
  bool IsComplete() const { return _complete; }
  // For a routine to wait on.
  std::shared_ptr<Operation> Completion() { return shared_from_this(); }

 protected:
  Tween(float duration, Ease ease);

  // `progress` is eased, so it may leave the range from 0 to 1.
  virtual void Apply(float progress) = 0;
  virtual bool Affects(const Object& target) const = 0;
  // Whether a target that it has yet to change has been destroyed.
  virtual bool Orphaned() const = 0;
  virtual void Ended() {}
  // Moves to that time since its start.
  void Seek(double time);

  float _duration;

 private:
  friend class Sequence;
  friend class Tweens;

  double _elapsed = 0;
  Ease _ease;
  std::optional<AnimationCurve> _curve;
  Action _onComplete;
  bool _paused = false;
  bool _complete = false;
  bool _inSequence = false;
};

// Tweens and pauses, one after another or side by side. Fill it in the frame in which it is made.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0, Ease::Linear) {}

  // At the end.
  Sequence& Append(Tween& step);
  // At the same time as the last appended step.
  Sequence& Join(Tween& step);
  Sequence& AppendInterval(float seconds);

 private:
  struct Step {
    float start;
    std::shared_ptr<Tween> tween;
  };

  void Insert(float start, Tween& step);
  void RequireOpen() const;
  void Apply(float progress) override;
  bool Affects(const Object& target) const override;
  bool Orphaned() const override;
  void Ended() override;

  std::vector<Step> _steps;
  float _lastAppended = 0;
  int _height = 1;
};

}  // namespace quorlen
