#include "ui/tween/engine_tweens.h"

#include "platform/toolkit/ui_tweens.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

template <class Easing>
Routine PlayEased(std::shared_ptr<Tween> tween, Easing easing) {
  if (!tween) throw MissingArgumentError("the tween is missing");
  if (tween->IsDone()) co_return;
  const struct Killer {
    Tween& tween;
    ~Killer() { tween.Kill(); }
  } killer{*tween};
  co_await tween->SetEase(std::move(easing)).Play().Completion();
}

}  // namespace

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, Ease ease) {
  return PlayEased(std::move(tweener), ease);
}

Routine EngineTweenTools::PlayAsync(std::shared_ptr<Tween> tweener, AnimationCurve curve) {
  return PlayEased(std::move(tweener), std::move(curve));
}

Routine ColorEngineTween::FoColor(Graphic& graphic, Color color, float duration) {
  return Run(TweenColor(graphic, color, duration));
}

Routine FadeEngineTween::DoCanvasGroupFade(CanvasGroup& group, float alpha, float duration) {
  return Run(TweenAlpha(group, alpha, duration));
}

Routine FadeEngineTween::FoGraphicFade(Graphic& graphic, float alpha, float duration) {
  return Run(TweenAlpha(graphic, alpha, duration));
}

Routine MoveEngineTween::DoMoveAnchorPos(RectTransform& rect, Vector3 target, float duration) {
  return Run(TweenAnchoredPosition3D(rect, target, duration));
}

Routine MoveEngineTween::DoMovePos(Transform& transform, Vector3 target, float duration) {
  return Run(Tweens::Move(transform, target, duration));
}

Routine MoveEngineTween::DoMoveLocalPos(Transform& transform, Vector3 target, float duration) {
  return Run(Tweens::LocalMove(transform, target, duration));
}

Routine RotationEngineTween::DoRotation(RectTransform& rect, Vector3 target, float duration) {
  return Run(Tweens::Rotate(rect, target, duration));
}

Routine ScaleEngineTween::DoScale(RectTransform& rect, Vector3 target, float duration) {
  return Run(Tweens::Scale(rect, target, duration));
}

}  // namespace quorlen
