#pragma once

#include <string_view>

#include "ui/framework/ui_root.h"

namespace quorlen {

// The root of script-driven windows. The window "bag.Bag" has the template bag/Bag.prefab, the descriptor
// bag/BagInfo.asset and the module bag.BagForm.
class LuaUIRoot : public UIRoot {
 public:
  static constexpr std::string_view PATH_ENTITY = "Assets/AssetsPackages/prefabs/ui/{0}.prefab";
  static constexpr std::string_view PATH_FORM_INFO = "Assets/AssetsPackages/prefabs/ui/{0}Info.asset";
  static constexpr std::string_view LUA_SEPARATOR = ".";
  static constexpr std::string_view PATH_SEPARATOR = "/";

 protected:
  void Created() override;

  std::shared_ptr<UIForm> DoCreateUIForm(const std::string& uiName) override;
  void DoLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback callback) override;
  void DoCancelLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback callback) override;
  void DoLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback callback) override;
  void DoCancelLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback callback) override;
};

}  // namespace quorlen
