/*
 * Combines nested groups by multiplying their alphas and joining their flags with "and", so 0.5
 * within 0.5 shows at 0.25, and an inner group can't lift what an outer one blocks.
 */
#include "platform/toolkit/canvas_group.h"

#include "platform/toolkit/canvas.h"
#include "platform/toolkit/selectable.h"

namespace quorlen {

CanvasGroup::Effect CanvasGroup::EffectAt(const Transform& transform) {
  // The recursion reaches the topmost object first, so effects are applied from there down.
  Effect effect = transform.Parent() ? EffectAt(*transform.Parent()) : Effect();
  transform.Owner().ForEachComponent<CanvasGroup>([&](CanvasGroup& group) { effect = group.AppliedTo(effect); });
  return effect;
}

CanvasGroup::Effect CanvasGroup::AppliedTo(Effect above) const {
  if (!IsEnabled() || IsDying()) return above;
  return {above.alpha * _own.alpha, above.interactable && _own.interactable,
          above.blocksRaycasts && _own.blocksRaycasts};
}

void CanvasGroup::SetAlpha(float alpha) {
  if (std::exchange(_own.alpha, Clamp01(alpha)) != Clamp01(alpha)) Changed(false);
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (std::exchange(_own.interactable, interactable) != interactable) Changed(true);
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (std::exchange(_own.blocksRaycasts, blocks) != blocks) Changed(false);
}

void CanvasGroup::Changed(bool affectsControls) {
  if (!IsAttached()) return;
  // Canvas entries hold a copy of the combined effect, so the branch has to be gathered again even
  // for a new alpha.
  Canvas::MarkBranchChanged(GetTransform());
  if (affectsControls) Owner().ForEachComponentInChildren<Selectable>(false, [](Selectable& s) { s.UpdateTint(); });
}

}  // namespace quorlen
