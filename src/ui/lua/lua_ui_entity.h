#pragma once

#include "lua/components/lua_hooks.h"
#include "ui/framework/ui_entity.h"

namespace quorlen {

// Hands its window's script table to the data binding on its own object and to those of the elements that join it.
class LuaUIEntity : public UIEntity, public ILuaInitHandler, public IUIContainerHandler, public IUIEntityInitHandler {
 public:
  void OnInit(UIEntity& entity) override;
  void OnInit(const ScriptTable& table) override;
  void OnUninit() override;
  void OnAddElement(UIElement& ui) override;
  void OnRemoveElement(UIElement& ui) override;

 private:
  ScriptTable FormTable() const;

  ScriptTable _table;
};

}  // namespace quorlen
