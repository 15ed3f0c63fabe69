/*
 * Prepares the content, opens one scene in the editing view, and then runs the optional script on
 * it.
 */
#include "core/startup/scene_editing.h"

#include <filesystem>

#include "assets/patch/bundle_services.h"
#include "assets/service/asset_package_manager.h"
#include "core/app/packet_load_setting.h"
#include "lua/host/lua_service.h"
#include "platform/base/files.h"
#include "platform/editing/editing_view.h"

namespace quorlen {

void EditScene(const Options& options) {
  namespace fs = std::filesystem;
  PacketLoadSetting::Packaged().Apply();
  AssetPackage& package = AssetPackage::GetOrCreate(AssetPackageManager::kPackageName);
  if (options.project.empty()) {
    package.UseBuiltIn(std::make_shared<GameDecryptionServices>());
  } else {
    package.Simulate(options.project);
  }
  AssetPackageManager::Init();

  // The caller must have checked that `edit` is set.
  const std::string& scene = *options.edit;
  // With project /p, the file /p/a/b.scene opens as "a/b.scene". Anything that is not a file is
  // looked up in the package.
  const bool isFile = !options.project.empty() && fs::is_regular_file(scene);
  EditingView::Open(isFile ? fs::relative(scene, options.project).string() : package.LocationNamed(scene, ".scene"));
  if (!options.script) return;
  // The VM is started only for a script, and after the scene is open.
  LuaService::Startup();
  LuaService::DoString(ReadFile(*options.script, Pipes::Read), *options.script);
}

}  // namespace quorlen
