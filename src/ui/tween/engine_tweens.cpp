/*
 * Plays tweens as routines and builds the engine tweens behind the concrete animation assets. An
 * asset method creates its tween and hands it to Run, which reaches PlayEased with the asset's
 * ease or curve. When a routine with a known object is cut off, its unfinished tween is noted in
 * the shared list runningOn, where KillRunningOn can later find it.
 */
#include "ui/tween/engine_tweens.h"

#include "platform/toolkit/ui_tweens.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

// Tweens whose routines were stopped before they completed, by the object that they change.
struct RunningOn {
  Ref<SceneObject> object;
  // Weak, so that the list does not keep a tween alive.
  std::weak_ptr<Tween> tween;
};
std::vector<RunningOn> runningOn;

// Drops the entries that have nothing left to kill: the object is gone, or the tween is gone or
// done.
void Forget(std::vector<RunningOn>& tweens) {
  std::erase_if(tweens, [](const RunningOn& entry) {
    const auto tween = entry.tween.lock();
    return !entry.object || !tween || tween->IsDone();
  });
}

template <class Easing>
Routine PlayEased(std::shared_ptr<Tween> tween, Easing easing, Ref<SceneObject> on) {
  if (!tween) throw MissingArgumentError("the tween is missing");
  if (tween->IsDone()) co_return;
  // A play that is cut off, with its object or by its host, still leaves the value where the tween ends.
  const struct Leaver {
    // These refer to the coroutine's parameters, which live in its frame and are destroyed after
    // its locals, so the destructor can still use them.
    const std::shared_ptr<Tween>& tween;
    const Ref<SceneObject>& on;
    ~Leaver() {
      // After a normal end the tween is done and nothing is noted. Without an object there is
      // nothing to find it by later, so KillRunningOn cannot reach tweens from the overloads
      // without `on`.
      if (!on || tween->IsDone()) return;
      // Clearing out ended entries before each addition keeps the list from growing with every
      // play that is cut off.
      Forget(runningOn);
      runningOn.push_back({on, tween});
    }
  } leaver{tween, on};
  co_await tween->SetEase(std::move(easing)).Play().Completion();
}

}  // namespace

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, Ease ease) {
  return PlayEased(std::move(tweener), ease, nullptr);
}

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, AnimationCurve curve) {
  return PlayEased(std::move(tweener), std::move(curve), nullptr);
}

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, Ease ease, const Component& on) {
  return PlayEased(std::move(tweener), ease, &on.Owner());
}

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, AnimationCurve curve, const Component& on) {
  return PlayEased(std::move(tweener), std::move(curve), &on.Owner());
}

// A tween whose routine is still waiting is not in the list, so this does not end it. Entries are
// removed after the loop, since erasing inside it would upset the iteration.
void EngineTweenTools::KillRunningOn(const SceneObject& object) {
  for (const RunningOn& entry : runningOn) {
    if (const auto tween = entry.tween.lock(); tween && entry.object.Get() == &object) tween->Kill();
  }
  Forget(runningOn);
}

Routine ColorEngineTween::FoColor(Graphic& graphic, Color color, float duration) {
  return Run(graphic, TweenColor(graphic, color, duration));
}

Routine FadeEngineTween::DoCanvasGroupFade(CanvasGroup& group, float alpha, float duration) {
  return Run(group, TweenAlpha(group, alpha, duration));
}

Routine FadeEngineTween::FoGraphicFade(Graphic& graphic, float alpha, float duration) {
  return Run(graphic, TweenAlpha(graphic, alpha, duration));
}

Routine MoveEngineTween::DoMoveAnchorPos(RectTransform& rect, Vector3 target, float duration) {
  return Run(rect, TweenAnchoredPosition3D(rect, target, duration));
}

Routine MoveEngineTween::DoMovePos(Transform& transform, Vector3 target, float duration) {
  return Run(transform, Tweens::Move(transform, target, duration));
}

Routine MoveEngineTween::DoMoveLocalPos(Transform& transform, Vector3 target, float duration) {
  return Run(transform, Tweens::LocalMove(transform, target, duration));
}

Routine RotationEngineTween::DoRotation(RectTransform& rect, Vector3 target, float duration) {
  return Run(rect, Tweens::Rotate(rect, target, duration));
}

Routine ScaleEngineTween::DoScale(RectTransform& rect, Vector3 target, float duration) {
  return Run(rect, Tweens::Scale(rect, target, duration));
}

}  // namespace quorlen
