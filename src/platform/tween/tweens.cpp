/*
 * Keeps every running tween in one list and moves each by the frame's time in `Phase::Tweens`. The
 * factories end in `Run`, which adds to that list, and the list's shared ownership is what keeps
 * the returned references valid. A tween that joins a sequence leaves the list, and the sequence
 * moves it from then on. Ended tweens stay listed until the end of a `Step`, so callbacks may
 * start or kill others while the list is being walked.
 */
#include "platform/tween/tweens.h"

#include <cmath>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace quorlen {
namespace {

class Tweener final : public Tween {
 public:
  Tweener(Object& target, float seconds, Callback<void(float)> apply)
      : Tween(seconds, Ease::Unset), _target(target), _apply(std::move(apply)) {}

 private:
  // Killing itself inside `Apply` makes `Seek` stop before completion, so a tween whose target is
  // gone never calls its callback.
  void Apply(float progress) override { _target ? _apply(progress) : Kill(); }
  bool Affects(const Object& target) const override { return _target.Get() == &target; }
  bool Orphaned() const override { return !_target; }

  Ref<Object> _target;
  Callback<void(float)> _apply;
};

std::vector<std::shared_ptr<Tween>> running;

template <class T>
T& Run(std::shared_ptr<T> tween) {
  Tweens::Init();
  running.push_back(tween);
  return *tween;
}

// Each rotation has two sets of angles, (x, y, z) and (180 - x, y + 180, z + 180), and the one read back from a
// rotation may be either. It turns from the set that lies nearer the end, so that it never swings round needlessly.
Vector3 MixAngles(const Vector3& from, const Vector3& to, float t) {
  const auto turnFrom = [&](const Vector3& start) {
    Vector3 turn = to - start;
    // Brings each angle to the shorter way round: from 5 to 355 is a turn of -10, not 350.
    for (int i = 0; i < 3; ++i) turn[i] = std::remainder(turn[i], 360.f);
    return turn;
  };
  const auto size = [](const Vector3& turn) { return std::abs(turn.x) + std::abs(turn.y) + std::abs(turn.z); };
  const Vector3 other(180 - from.x, from.y + 180, from.z + 180);
  const Vector3 turn = turnFrom(from), otherTurn = turnFrom(other);
  // From (10, 0, 0) to (170, 180, 180) the direct turns add up to 520, but the other set already
  // equals the end and turns by 0. On a tie `from` is kept.
  return size(otherTurn) < size(turn) ? other + otherTurn * t : from + turn * t;
}

Quaternion MixRotations(const Quaternion& from, const Quaternion& to, float t) { return Slerp(from, to, t); }

}  // namespace

void Tweens::Init() {
  // Static, so that repeated calls from `Run` subscribe only once.
  static const Subscription step = Engine::On(Phase::Tweens).Subscribe(&Step);
  static const Subscription release = Engine::On(Phase::Release).Subscribe([] { running.clear(); });
}

void Tweens::Step() {
  // Those that a callback starts wait for the next frame.
  for (size_t i = 0, count = running.size(); i < count; ++i) {
    // Refers to the tween and not to its slot, because a callback that starts another may
    // reallocate the list.
    Tween& tween = *running[i];
    // A step in a sequence would otherwise advance twice in a frame.
    if (tween.IsDone() || tween._inSequence) continue;
    // A paused one goes with its target too, so that nothing waits for it in vain.
    if (!tween._paused) {
      tween.Seek(tween._elapsed + Time::Delta());
    } else if (tween.Orphaned()) {
      tween.Kill();
    }
  }
  std::erase_if(running, [](const auto& tween) { return tween->IsDone() || tween->_inSequence; });
}

Tween& Tweens::Start(Object& target, float seconds, Callback<void(float)> apply) {
  return Run(std::make_shared<Tweener>(target, seconds, std::move(apply)));
}

Sequence& Tweens::NewSequence() { return Run(std::make_shared<Sequence>()); }

// A sequence counts as one and is killed whole, even if just one of its steps affects the target.
int Tweens::Kill(const Object& target) {
  int killed = 0;
  for (size_t i = 0, count = running.size(); i < count; ++i) {
    Tween& tween = *running[i];
    if (tween.IsDone() || tween._inSequence || !tween.Affects(target)) continue;
    tween.Kill();
    ++killed;
  }
  return killed;
}

Tween& Tweens::DelayedCall(Object& target, float seconds, Action callback) {
  // The empty function only lets time pass. If the target is destroyed first, the callback is not
  // called.
  return Start(target, seconds, [](float) {}).OnComplete(std::move(callback));
}

Tween& Tweens::Move(Transform& transform, Vector3 position, float seconds) {
  return To<&Transform::Position, &Transform::SetPosition>(transform, position, seconds);
}

Tween& Tweens::LocalMove(Transform& transform, Vector3 position, float seconds) {
  return To<&Transform::LocalPosition, &Transform::SetLocalPosition>(transform, position, seconds);
}

Tween& Tweens::Rotate(Transform& transform, Vector3 eulerAngles, float seconds) {
  return To<&Transform::EulerAngles, &Transform::SetEulerAngles>(transform, eulerAngles, seconds, MixAngles);
}

Tween& Tweens::Rotate(Transform& transform, Quaternion rotation, float seconds) {
  return To<&Transform::Rotation, &Transform::SetRotation>(transform, rotation, seconds, MixRotations);
}

Tween& Tweens::Scale(Transform& transform, Vector3 scale, float seconds) {
  return To<&Transform::LocalScale, &Transform::SetLocalScale>(transform, scale, seconds);
}

}  // namespace quorlen
