#pragma once

#include "platform/toolkit/canvas_group.h"
#include "platform/toolkit/graphic.h"
#include "platform/tween/tween.h"

// The tweens of the toolkit's own values. Scripts call each as a method of its target.
namespace quorlen {

Tween& TweenColor(Graphic& graphic, Color color, float seconds);
Tween& TweenAlpha(Graphic& graphic, float alpha, float seconds);
Tween& TweenAlpha(CanvasGroup& group, float alpha, float seconds);
// The first leaves z alone.
Tween& TweenAnchoredPosition(RectTransform& rect, Vector2 position, float seconds);
Tween& TweenAnchoredPosition3D(RectTransform& rect, Vector3 position, float seconds);

}  // namespace quorlen
