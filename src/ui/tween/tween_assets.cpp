/*
 * Turns an asset's settings into a direct write or a tween on the rectangle's component. A reset
 * ends in Put and a play in TweenTo, and both choose the component and mask the axes in the same
 * way, so a play starts from the value that the reset wrote. The tweens themselves come from the
 * virtual hooks of the derived classes.
 */
#include "ui/tween/tween_assets.h"

namespace quorlen {
namespace {

// Bit i of `axes` selects component i. With XandZ, which is 5 or binary 101, wanted (1, 2, 3) and
// current (7, 8, 9) give (1, 8, 3).
Vector3 OnAxes(auto axes, Vector3 wanted, Vector3 current) {
  for (int i = 0; i < 3; ++i) {
    if (static_cast<int>(axes) >> i & 1) current[i] = wanted[i];
  }
  return current;
}

}  // namespace

void TweenAminAsset::Reset(const Ref<RectTransform>& rect, bool isBackwards) {
  if (rect) DoReset(*rect, isBackwards);
}

// A coroutine outlives the call that made it, so it takes its references by value. It is static so
// that the asset too is held by a Ref and not by a bare `this`.
Routine TweenAminAsset::Play(Ref<TweenAminAsset> self, Ref<RectTransform> rect, bool isBackwards) {
  if (rect) {
    co_await self->DoPlay(*rect, self->Duration(), isBackwards);
  } else {
    co_await NextFrame();
  }
}

void ColorTween::Put(RectTransform& rect, const Color& color) {
  const Ref<Graphic> graphic = rect.GetComponent<Graphic>();
  graphic ? graphic->SetColor(color) : Log::Info("颜色组件null!!!!");
}

Routine ColorTween::TweenTo(RectTransform& rect, const Color& color, float duration) {
  const Ref<Graphic> graphic = rect.GetComponent<Graphic>();
  return graphic ? FoColor(*graphic, color, duration) : Routine();
}

// The canvas group comes first, as in TweenTo. If the two differed, a reset would set one
// component and the play would fade the other.
void FadeTween::Put(RectTransform& rect, const float& alpha) {
  if (const Ref<CanvasGroup> group = rect.GetComponent<CanvasGroup>()) return group->SetAlpha(alpha);
  if (const Ref<Graphic> graphic = rect.GetComponent<Graphic>()) graphic->SetAlpha(alpha);
}

Routine FadeTween::TweenTo(RectTransform& rect, const float& alpha, float duration) {
  if (const Ref<CanvasGroup> group = rect.GetComponent<CanvasGroup>())
    return DoCanvasGroupFade(*group, alpha, duration);
  const Ref<Graphic> graphic = rect.GetComponent<Graphic>();
  return graphic ? FoGraphicFade(*graphic, alpha, duration) : Routine();
}

Vector3 MoveTween::Merged(const RectTransform& rect, Vector3 position) const {
  // Indexed by the value of _moveType, so the order must stay that of MoveTweenType: AnchorPos,
  // Position, LocalPos.
  const Vector3 current[] = {rect.AnchoredPosition3D(), rect.Position(), rect.LocalPosition()};
  return OnAxes(_moveAxis, position, current[static_cast<int>(_moveType)]);
}

void MoveTween::Put(RectTransform& rect, const Vector3& position) {
  const Vector3 merged = Merged(rect, position);
  if (_moveType == MoveTweenType::AnchorPos) return rect.SetAnchoredPosition3D(merged);
  _moveType == MoveTweenType::Position ? rect.SetPosition(merged) : rect.SetLocalPosition(merged);
}

Routine MoveTween::TweenTo(RectTransform& rect, const Vector3& position, float duration) {
  // Unselected axes aim at the value they have now. With only X selected, a target of (100, 0, 0)
  // from (20, 50, 0) becomes (100, 50, 0), and Y stays at 50.
  const Vector3 merged = Merged(rect, position);
  if (_moveType == MoveTweenType::AnchorPos) return DoMoveAnchorPos(rect, merged, duration);
  return _moveType == MoveTweenType::Position ? DoMovePos(rect, merged, duration)
                                              : DoMoveLocalPos(rect, merged, duration);
}

void RoatinTween::Put(RectTransform& rect, const Vector3& angles) {
  // With the default axis Z, angles of (0, 0, 90) on a rectangle at (10, 20, 30) give (10, 20,
  // 90).
  rect.SetLocalEulerAngles(OnAxes(_rotationAxis, angles, rect.LocalEulerAngles()));
}

Routine RoatinTween::TweenTo(RectTransform& rect, const Vector3& angles, float duration) {
  return DoRotation(rect, OnAxes(_rotationAxis, angles, rect.LocalEulerAngles()), duration);
}

void ScaleTween::Put(RectTransform& rect, const Vector3& scale) {
  rect.SetLocalScale(OnAxes(_scaleAxis, scale, rect.LocalScale()));
}

Routine ScaleTween::TweenTo(RectTransform& rect, const Vector3& scale, float duration) {
  return DoScale(rect, OnAxes(_scaleAxis, scale, rect.LocalScale()), duration);
}

}  // namespace quorlen
