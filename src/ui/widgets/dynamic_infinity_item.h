#pragma once

#include <string>

#include "lua/components/lua_pointer_forwarders.h"
#include "ui/framework/ui_entity.h"

namespace quorlen {

// A cell's rectangle, in the space of its list's content.
struct DynamicRect {
  DynamicRect() = default;
  DynamicRect(float x, float y, float width, float height) : rect{x, y, width, height} {}

  // Rectangles that only touch do not.
  bool Overlaps(const Rect& other) const { return Overlap(rect, other); }
  std::string ToString() const { return fmt::format("x:{},y:{},w:{},h:{}", rect.x, rect.y, rect.width, rect.height); }

  Rect rect;
};

// On the root of a list item. The index counts from 1.
struct IDynamicInfinityItem {
  virtual void OnIndexChange(const Value& index) = 0;
};

// The root of one of the items with which a `DynamicInfinityListRender` shows its entries. Indexes count from 0.
class DynamicInfinityItem : public UIBehaviour {
 public:
  static constexpr int kFree = -1;

  using OnCreate = Callback<void(int id, DynamicInfinityItem& item)>;
  using OnSelect = Callback<void(int index, DynamicInfinityItem& item)>;
  using OnUpdateData = OnSelect;

  // Binds it to an entry, and switches it on.
  void SetData(int index);
  void Select(bool isOn = true);

  static inline int _count = 0;  // of the items that were ever made

  Ref<IDynamicInfinityItem> a;            // free for scripts
  int Id = _count = ToInt(_count + 1.0);  // from 1 within its list
  int Index = kFree;
  DynamicRect DRect;
  OnSelect OnSelectHandler;
  OnUpdateData OnUpdateDataHandler;

 protected:
  // After each binding.
  virtual void OnRenderer() {}

 private:
  const Subscription _vmEnd =
      LuaService::OnUninitBefore.Subscribe([this] { OnSelectHandler = OnUpdateDataHandler = nullptr; });
};

// Registers a part of its item with the window, under a key that has the item's index in place of "{0}". Keys of
// earlier indexes stay.
class DynamicUILittleElement final : public Behaviour, public IDynamicInfinityItem {
 public:
  void OnIndexChange(const Value& index) override;

  std::string _rawKey;
  Ref<Transform> _target;

 private:
  void Enabled() override { FindEntity(); }
  void FindEntity();

  Ref<UIEntity> _entity;
};

// Passes pointer events on a list item to script functions, with the item's index and id.
class LuaMousePointClickHandlerInfinity final : public OwnedForwarder<PointerEvents, int, int> {
 public:
  Ref<DynamicInfinityItem> dynamicInfinityItem;

 private:
  bool CanForward() override;
  void Forward(size_t event, PointerEventData& data) override;
};

}  // namespace quorlen
