#pragma once

#include "platform/tween/tween.h"
#include "ui/tween/tween_assets.h"

// The tween assets that files can name. They run on the tween engine.
namespace quorlen {

// Plays a tween to its end, or until it is killed. A routine that is stopped first leaves its tween running on to the
// end.
class EngineTweenTools {
 public:
  static Routine PlayAsync(std::shared_ptr<Tween> tweener, Ease ease);
  static Routine PlayAsync(std::shared_ptr<Tween> tweener, AnimationCurve curve);
  // The same for a tween of a component of `on`, which `KillRunningOn` can then end once its routine has stopped.
  static Routine PlayAsync(std::shared_ptr<Tween> tweener, Ease ease, const Component& on);
  static Routine PlayAsync(std::shared_ptr<Tween> tweener, AnimationCurve curve, const Component& on);
  // Kills the tweens on that object whose routines were stopped, so that a new play of its values does not fight them.
  static void KillRunningOn(const SceneObject& object);
};

template <class Base>
class WithEase : public Base {
 protected:
  friend struct TweenDescriptions;

  Routine Run(const Component& on, Tween& tween) const {
    return EngineTweenTools::PlayAsync(tween.shared_from_this(), _ease, on);
  }

  Ease _ease = Ease::Unset;
};

// Follows its curve unless an ease is set.
template <class Base>
class WithCurve : public WithEase<Base> {
 protected:
  friend struct TweenDescriptions;

  Routine Run(const Component& on, Tween& tween) const {
    return this->_ease == Ease::Unset ? EngineTweenTools::PlayAsync(tween.shared_from_this(), _curve, on)
                                      : WithEase<Base>::Run(on, tween);
  }

  AnimationCurve _curve;
};

class ColorEngineTween final : public WithEase<ColorTween> {
  Routine FoColor(Graphic& graphic, Color color, float duration) override;
};

class FadeEngineTween final : public WithCurve<FadeTween> {
  Routine DoCanvasGroupFade(CanvasGroup& group, float alpha, float duration) override;
  Routine FoGraphicFade(Graphic& graphic, float alpha, float duration) override;
};

class MoveEngineTween final : public WithCurve<MoveTween> {
  Routine DoMoveAnchorPos(RectTransform& rect, Vector3 target, float duration) override;
  Routine DoMovePos(Transform& transform, Vector3 target, float duration) override;
  Routine DoMoveLocalPos(Transform& transform, Vector3 target, float duration) override;
};

// It turns the world rotation, which is the local one while no ancestor is turned.
class RotationEngineTween final : public WithEase<RoatinTween> {
  Routine DoRotation(RectTransform& rect, Vector3 target, float duration) override;
};

class ScaleEngineTween final : public WithCurve<ScaleTween> {
  Routine DoScale(RectTransform& rect, Vector3 target, float duration) override;
};

}  // namespace quorlen
