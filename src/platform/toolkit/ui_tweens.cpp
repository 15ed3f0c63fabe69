/*
 * Ties values of toolkit objects to the tween engine: a getter and a setter of the target go in as
 * template arguments, the target, the value and the seconds as ordinary ones. No state is kept
 * here; the caller gets the very `Tween` that `Tweens::To` returns.
 */
#include "platform/toolkit/ui_tweens.h"

#include "platform/tween/tweens.h"

namespace quorlen {

Tween& TweenColor(Graphic& graphic, Color color, float seconds) {
  return Tweens::To<&Graphic::GetColor, &Graphic::SetColor>(graphic, color, seconds);
}

Tween& TweenAlpha(Graphic& graphic, float alpha, float seconds) {
  return Tweens::To<&Graphic::Alpha, &Graphic::SetAlpha>(graphic, alpha, seconds);
}

Tween& TweenAlpha(CanvasGroup& group, float alpha, float seconds) {
  return Tweens::To<&CanvasGroup::Alpha, &CanvasGroup::SetAlpha>(group, alpha, seconds);
}

Tween& TweenAnchoredPosition(RectTransform& rect, Vector2 position, float seconds) {
  return Tweens::To<&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>(rect, position, seconds);
}

Tween& TweenAnchoredPosition3D(RectTransform& rect, Vector3 position, float seconds) {
  return Tweens::To<&RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D>(rect, position, seconds);
}

}  // namespace quorlen
