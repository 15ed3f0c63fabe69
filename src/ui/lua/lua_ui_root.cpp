/*
 * Creates script windows and finds their assets by window name. LocationOf turns the name and a
 * pattern into an asset path, which loading and cancelling both use, so they agree on the asset
 * meant.
 */
#include "ui/lua/lua_ui_root.h"

#include "assets/service/asset_helper.h"
#include "platform/base/text.h"
#include "ui/framework/ui_service.h"
#include "ui/lua/lua_ui_entity.h"
#include "ui/lua/lua_ui_form.h"

namespace quorlen {
namespace {

// With PATH_ENTITY, "bag.Bag" first becomes "bag/Bag" and then
// "Assets/AssetsPackages/prefabs/ui/bag/Bag.prefab".
std::string LocationOf(const IUIForm& form, std::string_view pattern) {
  return ReplaceAll(pattern, "{0}", ReplaceAll(form.Name(), LuaUIRoot::LUA_SEPARATOR, LuaUIRoot::PATH_SEPARATOR));
}

}  // namespace

void LuaUIRoot::Created() {
  UIRoot::Created();
  UIHelper::Init(*this);
}

std::shared_ptr<UIForm> LuaUIRoot::DoCreateUIForm(const std::string& uiName) {
  return std::make_shared<LuaUIForm>(uiName);
}

void LuaUIRoot::DoLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback callback) {
  std::string location = LocationOf(form, PATH_ENTITY);
  // It captures copies of the name and location, not the form, because it may run after this call
  // has returned.
  const auto instantiate = [name = form.Name(), location, callback](Ref<SceneObject> original) {
    if (!callback) return;
    // On a failed load the callback is not called. The warning tells a template that exists but
    // cannot be read from one that is not there.
    if (!original) {
      Log::Error("DoLoadUIEntity-----------   {}", name);
      return Log::Warning("the window \"{}\" did not open: {}", name,
                          AssetPackageManager::AssetsPackage().Contains(location)
                              ? fmt::format("its template {} could not be read, as the error before says", location)
                              : fmt::format("there is no template {}", location));
    }
    // The loaded object stays a template, and the window gets its own instance.
    callback(*SceneObject::Instantiate(*original)->GetOrAddComponent<LuaUIEntity>());
  };
  AssetHelper::AsynLoadAsset<SceneObject>(location, instantiate);
}

void LuaUIRoot::DoCancelLoadUIEntity(IUIForm& form, OnLoadUIEntityCallback) {
  AssetHelper::CancelLoadAsset(LocationOf(form, PATH_ENTITY));
}

void LuaUIRoot::DoLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback callback) {
  AssetHelper::AsynLoadAsset<UIFormInfoAsset>(LocationOf(form, PATH_FORM_INFO), callback);
}

void LuaUIRoot::DoCancelLoadUIFormInfo(IUIForm& form, OnLoadUIFormInfoCallback) {
  AssetHelper::CancelLoadAsset(LocationOf(form, PATH_FORM_INFO));
}

}  // namespace quorlen
