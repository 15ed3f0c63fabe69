#pragma once

#include "platform/toolkit/event_handlers.h"
#include "platform/toolkit/graphic.h"

namespace quorlen {

// A control: it can be pressed and selected, and tints its target graphic to show its state.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler {
 public:
  static void Describe(Type<Selectable>& type);

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Enabled, interactable, and in no canvas group that is not.
  bool IsInteractable() const;

  // The graphic on its own object, unless another is set.
  Ref<Graphic> TargetGraphic() const { return _targetGraphic ? _targetGraphic : GetComponent<Graphic>(); }
  void SetTargetGraphic(Ref<Graphic> graphic);

  void Select();
  // Shows its state anew.
  void UpdateTint();

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData&) override {}

 protected:
  void Enabled() override { UpdateTint(); }
  void Disabled() override;
  bool Accepts(const PointerEventData& data) const { return data.button == PointerButton::Left && IsInteractable(); }

 private:
  Ref<Graphic> _targetGraphic;
  Color _highlightedColor{0.94f, 0.94f, 0.94f, 1};
  Color _pressedColor{0.76f, 0.76f, 0.76f, 1};
  Color _disabledColor{0.76f, 0.76f, 0.76f, 0.5f};
  bool _interactable = true, _hovered = false, _pressed = false;
};

}  // namespace quorlen
