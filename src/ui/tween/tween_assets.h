#pragma once

#include "platform/engine/asset.h"
#include "platform/toolkit/canvas_group.h"
#include "platform/toolkit/graphic.h"

namespace quorlen {

struct ITweenAmin {
  // Puts the value where a play in that direction starts.
  virtual void Reset(const Ref<RectTransform>& rect, bool isBackwards) = 0;
  virtual Routine EndPlay(const Ref<RectTransform>& rect, bool isBackwards) = 0;
};

// An animation of one value of a rectangle. It keeps nothing of a play, so any number may use it at once. For a
// rectangle that is gone, a reset does nothing and a play waits a frame.
class TweenAminAsset : public Asset, public ITweenAmin {
 public:
  static void Describe(Type<TweenAminAsset>& type);

  void Reset(const Ref<RectTransform>& rect, bool isBackwards) override;
  Routine EndPlay(const Ref<RectTransform>& rect, bool isBackwards) override { return Play(this, rect, isBackwards); }

 protected:
  float Duration() const { return _duration; }

  virtual void DoReset(RectTransform& rect, bool isBackwards) = 0;
  // Here and in the hooks below, the routine is run at once, and none means that there is nothing to wait for.
  virtual Routine DoPlay(RectTransform& rect, float duration, bool isBackwards) = 0;

 private:
  static Routine Play(Ref<TweenAminAsset> self, Ref<RectTransform> rect, bool isBackwards);

  float _duration = 0;
};

// Goes from `_source` to `_target`, or back. With `_noSource` it goes from wherever the value is to `_target`.
template <class T>
class TweenBetween : public TweenAminAsset {
 protected:
  virtual void Put(RectTransform& rect, const T& value) = 0;
  virtual Routine TweenTo(RectTransform& rect, const T& value, float duration) = 0;

  bool _noSource = false;
  T _source{}, _target{};

 private:
  void DoReset(RectTransform& rect, bool isBackwards) final {
    if (!_noSource) Put(rect, isBackwards ? _target : _source);
  }
  Routine DoPlay(RectTransform& rect, float duration, bool isBackwards) final {
    return TweenTo(rect, isBackwards && !_noSource ? _source : _target, duration);
  }

  friend struct TweenDescriptions;
};

// The colour of the object's graphic.
class ColorTween : public TweenBetween<Color> {
 protected:
  virtual Routine FoColor(Graphic& graphic, Color color, float duration) = 0;

 private:
  void Put(RectTransform& rect, const Color& color) final;
  Routine TweenTo(RectTransform& rect, const Color& color, float duration) final;
};

// The alpha of the object's canvas group, or else of its graphic.
class FadeTween : public TweenBetween<float> {
 protected:
  virtual Routine DoCanvasGroupFade(CanvasGroup& group, float alpha, float duration) = 0;
  virtual Routine FoGraphicFade(Graphic& graphic, float alpha, float duration) = 0;

 private:
  void Put(RectTransform& rect, const float& alpha) final;
  Routine TweenTo(RectTransform& rect, const float& alpha, float duration) final;
};

enum class MoveTweenType { AnchorPos, Position, LocalPos };
// Sets of bits. An axis that is not in the set keeps its value.
enum class MoveTweenAxis { X = 1, Y = 2, Z = 4, XandY = 3, XandZ = 5, YandZ = 6, XandYandZ = 7 };
enum class RotationTweenAxis { X = 1, Y = 2, Z = 4 };
enum class ScaleTweenAxis { X = 1, Y = 2, Z = 4, XandY = 3, XandZ = 5, XandYandZ = 7 };

class MoveTween : public TweenBetween<Vector3> {
 protected:
  virtual Routine DoMoveAnchorPos(RectTransform& rect, Vector3 target, float duration) = 0;
  virtual Routine DoMovePos(Transform& transform, Vector3 target, float duration) = 0;
  virtual Routine DoMoveLocalPos(Transform& transform, Vector3 target, float duration) = 0;

 private:
  friend struct TweenDescriptions;

  void Put(RectTransform& rect, const Vector3& position) final;
  Routine TweenTo(RectTransform& rect, const Vector3& position, float duration) final;
  Vector3 Merged(const RectTransform& rect, Vector3 position) const;

  MoveTweenType _moveType = MoveTweenType::AnchorPos;
  MoveTweenAxis _moveAxis = MoveTweenAxis::XandYandZ;
};

// Local Euler angles.
class RoatinTween : public TweenBetween<Vector3> {
 protected:
  virtual Routine DoRotation(RectTransform& rect, Vector3 target, float duration) = 0;

 private:
  friend struct TweenDescriptions;

  void Put(RectTransform& rect, const Vector3& angles) final;
  Routine TweenTo(RectTransform& rect, const Vector3& angles, float duration) final;

  RotationTweenAxis _rotationAxis = RotationTweenAxis::Z;
};

class ScaleTween : public TweenBetween<Vector3> {
 protected:
  virtual Routine DoScale(RectTransform& rect, Vector3 target, float duration) = 0;

 private:
  friend struct TweenDescriptions;

  void Put(RectTransform& rect, const Vector3& scale) final;
  Routine TweenTo(RectTransform& rect, const Vector3& scale, float duration) final;

  ScaleTweenAxis _scaleAxis = ScaleTweenAxis::XandYandZ;
};

}  // namespace quorlen
