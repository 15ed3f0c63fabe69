#pragma once

#include "platform/toolkit/ui_behaviour.h"

namespace quorlen {

// Fades everything on and below its object, and can keep the pointer from it.
class CanvasGroup final : public UIBehaviour {
 public:
  // Of one group, or of several together.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  // Of the enabled groups on and above an object.
  static Effect EffectAt(const Transform& transform);
  Effect AppliedTo(Effect above) const;

  float Alpha() const { return _own.alpha; }
  void SetAlpha(float alpha);
  bool Interactable() const { return _own.interactable; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return _own.blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks);

 private:
  void Enabled() override { Changed(!_own.interactable); }
  void Disabled() override { Changed(!_own.interactable); }
  void Changed(bool affectsControls);

  Effect _own;
};

}  // namespace quorlen
