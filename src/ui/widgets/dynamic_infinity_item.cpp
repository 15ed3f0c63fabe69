/*
 * Binds list items to entries and passes their index on. SetData runs the data handler before it
 * switches the object on and notifies the parts, so the handler can fill the item first.
 */
#include "ui/widgets/dynamic_infinity_item.h"

#include "platform/base/composite_format.h"

namespace quorlen {

void DynamicInfinityItem::SetData(int index) {
  Index = index;
  if (OnUpdateDataHandler) OnUpdateDataHandler(index, *this);
  // The handler may have had the list free it, or bind it anew.
  if (!IsAlive() || Index != index) return;
  Owner().SetActive(true);
  OnRenderer();
  // Entry 0 is reported as 1; widening before the addition keeps the largest int from overflowing.
  Owner().ForEachComponent<IDynamicInfinityItem>(
      [&](IDynamicInfinityItem& part) { part.OnIndexChange(int64_t{index} + 1); });
}

void DynamicInfinityItem::Select(bool isOn) {
  if (isOn && OnSelectHandler) OnSelectHandler(Index, *this);
}

void DynamicUILittleElement::FindEntity() {
  const Transform* parent = GetTransform().Parent();
  // The search starts at the parent, so an entity on this very object is not taken for the window.
  _entity = parent ? parent->Owner().GetComponentInParent<UIEntity>() : nullptr;
}

void DynamicUILittleElement::OnIndexChange(const Value& index) {
  // Looked up again here in case there was no window above it when it was enabled.
  if (!_entity) FindEntity();
  if (!_entity) return Log::Error("\"{}\" has no window above it to register \"{}\" with", Name(), _rawKey);
  const int64_t* number = index.If<int64_t>();
  _entity->SetElement(FormatComposite(_rawKey, {number ? FormatArgument(*number) : index.ToString()}), _target);
}

bool LuaMousePointClickHandlerInfinity::CanForward() {
  if (!dynamicInfinityItem) dynamicInfinityItem = GetComponent<DynamicInfinityItem>();
  if (!dynamicInfinityItem) Log::Error("dynamicInfinityItem is null");
  return static_cast<bool>(dynamicInfinityItem);
}

void LuaMousePointClickHandlerInfinity::Forward(size_t event, PointerEventData&) {
  if (dynamicInfinityItem) Call(event, dynamicInfinityItem->Index, dynamicInfinityItem->Id);
}

}  // namespace quorlen
