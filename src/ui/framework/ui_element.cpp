#include "ui/framework/ui_element.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/text.h"
#include "ui/framework/ui_handlers.h"

namespace quorlen {

void UIElement::SetSibling(std::string_view relativeName, int sibling) {
  Transform& transform = GetTransform();
  if (relativeName.empty()) return transform.SetSiblingIndex(sibling);
  const Ref<UIElement> relative = _parent ? _parent->Find(relativeName) : nullptr;
  if (!relative || !relative->Owner().IsActiveSelf()) return ToTop();
  const int place = ToInt(std::max(0.0, static_cast<double>(sibling) + relative->GetTransform().SiblingIndex()));
  transform.SetSiblingIndex(transform.SiblingIndex() < place ? place - 1 : place);
}

Ref<Transform> UIElement::GetElement(const std::string& key) const {
  const auto found = LittleElements.find(key);
  const bool usable = found != LittleElements.end() && found->second && found->second->Owner().IsActiveInHierarchy();
  return usable ? found->second : nullptr;
}

void UIElement::UpdateChildren() {
  LittleElements.clear();
  const Ref<UILittleElement> listed = GetComponent<UILittleElement>();
  if (!listed) return;
  for (const LittleElement& entry : listed->LittleElements) {
    if (!LittleElements.emplace(entry._rawKey, entry._rawTarget).second) {
      throw ArgumentError(fmt::format("\"{}\" lists the key \"{}\" twice", Name(), entry._rawKey));
    }
  }
}

void UIElement::Attached() {
  UIBehaviour::Attached();
  _transformParent = GetTransform().Parent();
}

void UIElement::ParentChanged() {
  // The move of an ancestor counts only where it brings another container.
  const bool movedItself = _transformParent.Get() != GetTransform().Parent();
  _transformParent = GetTransform().Parent();
  if (movedItself || (_hasRegistered && NearestContainer() != _parent)) UpdateParent();
}

Ref<UIContainer> UIElement::NearestContainer() const {
  const Transform* above = GetTransform().Parent();
  return above ? above->Owner().GetComponentInParent<UIContainer>() : nullptr;
}

void UIElement::UpdateParent() {
  LeaveParent();
  _hasRegistered = true;
  _parent = NearestContainer();
  if (_parent && !IsDying()) _parent->AddElement(*this);
}

void UIElement::LeaveParent() {
  if (const Ref<UIContainer> parent = std::exchange(_parent, nullptr)) parent->RemoveElement(*this);
}

// An element that is destroyed without ever having been active has no call in which to leave.
const std::vector<Ref<UIElement>>& UIContainer::Elements() const {
  std::erase_if(_elements, [this](const Ref<UIElement>& element) { return !element && _has.erase(element); });
  return _elements;
}

void UIContainer::AddElement(UIElement& ui) {
  if (!_has.emplace(ui).second) return;
  _elements.emplace_back(ui);
  Owner().ForEachComponent<IUIContainerHandler>([&](auto& handler) { handler.OnAddElement(ui); });
}

void UIContainer::RemoveElement(UIElement& ui) {
  if (_has.erase(ui) == 0) return;
  std::erase(_elements, Ref(ui));
  Owner().ForEachComponent<IUIContainerHandler>([&](auto& handler) { handler.OnRemoveElement(ui); });
}

Ref<UIElement> UIContainer::FindElement(std::string_view uiName) const {
  Ref<UIElement> found;
  const UIContainer* current = this;
  for (const std::string& key : Split(uiName, SEPARATOR)) {
    const auto match = std::ranges::find(current->Elements(), key, [](const auto& element) { return element->Name(); });
    found = match == current->_elements.end() ? nullptr : *match;
    current = found.As<UIContainer>().Get();
    if (!current) break;
  }
  return found;
}

Ref<UIElement> UIContainer::ElementAt(int index) const {
  if (index < 0 || index >= Count()) {
    throw OutOfRangeError(fmt::format("\"{}\" has {} elements, so no element {}", Name(), Count(), index));
  }
  return _elements[index];
}

}  // namespace quorlen
