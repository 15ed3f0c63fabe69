#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/scene_object.h"
#include "platform/tween/tween.h"

namespace quorlen {

// Makes and runs the tweens. Each starts from the value that it finds at its first step.
class Tweens {
 public:
  // Joins the frame loop. The first tween does so too.
  static void Init();

  static Sequence& NewSequence();
  // Kills the tweens of that very object, and the sequences that have one. Gives how many.
  static int Kill(const Object& target);

  // Calls back after that much game time, also when the target has been switched off since.
  static Tween& DelayedCall(Object& target, float seconds, Action callback);

  static Tween& Move(Transform& transform, Vector3 position, float seconds);
  static Tween& LocalMove(Transform& transform, Vector3 position, float seconds);
  // The world rotation. Each angle goes the shortest way.
  static Tween& Rotate(Transform& transform, Vector3 eulerAngles, float seconds);
  static Tween& Rotate(Transform& transform, Quaternion rotation, float seconds);
  static Tween& Scale(Transform& transform, Vector3 scale, float seconds);

  // Any property, by its getter and setter: `To<&Text::GetColor, &Text::SetColor>(label, kWhite, 0.3f)`.
  template <auto get, auto set, class Target, class T>
  static Tween& To(Target& target, T end, float seconds, T (*mix)(const T&, const T&, float) = &LerpUnclamped<T>) {
    return Start(target, seconds, [object = Ref(target), end, mix, start = std::optional<T>()](float progress) mutable {
      if (!start) start = (*object.*get)();
      (*object.*set)(progress == 1 ? end : mix(*start, end, progress));
    });
  }
  // The same for a field.
  template <auto field, class Target, class T>
  static Tween& To(Target& target, T end, float seconds) {
    return Start(target, seconds, [object = Ref(target), end, start = std::optional<T>()](float progress) mutable {
      if (!start) start = *object.*field;
      *object.*field = progress == 1 ? end : LerpUnclamped(*start, end, progress);
    });
  }

 private:
  // `apply` is called only while the target lives.
  static Tween& Start(Object& target, float seconds, Callback<void(float progress)> apply);
  static void Step();
};

}  // namespace quorlen
