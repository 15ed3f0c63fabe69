#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/toolkit/ui_behaviour.h"

namespace quorlen {

class UIContainer;

struct LittleElement {
  std::string _rawKey;
  Ref<Transform> _rawTarget;
};

// The keyed sub-objects of the element on its object.
class UILittleElement : public Behaviour {
 public:
  std::vector<LittleElement> LittleElements;
};

// A named node of the window framework's tree. It registers with the nearest container above it on its first frame, and
// again when it moves.
class UIElement : public UIBehaviour {
 public:
  Ref<UIContainer> Parent() const { return _parent; }

  // Places it `sibling` places after the element of that name in its container, or last when that is missing or off.
  // With no name, `sibling` is the index itself.
  void SetSibling(std::string_view relativeName, int sibling);
  void ToTop() { GetTransform().SetAsLastSibling(); }

  // None unless the keyed object is active in the hierarchy.
  Ref<Transform> GetElement(const std::string& key) const;
  void SetElement(const std::string& key, Ref<Transform> target) { LittleElements[key] = std::move(target); }
  void RemoveElement(const std::string& key) { LittleElements.erase(key); }

  std::map<std::string, Ref<Transform>> LittleElements;

 protected:
  void Attached() override;
  void Created() override { UpdateChildren(); }
  void FirstFrame() override { UpdateParent(); }
  void ParentChanged() override;
  void Destroyed() override { LeaveParent(); }

  void UpdateChildren();

 private:
  Ref<UIContainer> NearestContainer() const;
  void UpdateParent();
  void LeaveParent();

  Ref<UIContainer> _parent;
  Ref<Transform> _transformParent;
  bool _hasRegistered = false;
};

// An element that keeps the elements below it, in the order they joined.
class UIContainer : public UIElement {
 public:
  static constexpr char SEPARATOR = '/';

  int Count() const { return static_cast<int>(Elements().size()); }
  // By a path of names. The walk ends early at an element that is no container, and gives that.
  template <class T = UIElement>
  Ref<T> Find(std::string_view uiName) const {
    return FindElement(uiName).As<T>();
  }
  // Raises for an index outside `Count`.
  template <class T = UIElement>
  Ref<T> Get(int index) const {
    return ElementAt(index).As<T>();
  }

  // Neither sets the element's `Parent`.
  void AddElement(UIElement& ui);
  void RemoveElement(UIElement& ui);
  using UIElement::RemoveElement;

 private:
  const std::vector<Ref<UIElement>>& Elements() const;
  Ref<UIElement> FindElement(std::string_view uiName) const;
  Ref<UIElement> ElementAt(int index) const;

  mutable std::vector<Ref<UIElement>> _elements;
  mutable std::unordered_set<Ref<UIElement>> _has;
};

}  // namespace quorlen
