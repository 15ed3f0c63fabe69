/*
 * Settles the play mode and frame settings when the scene object is created, then starts the patch
 * flow on the first frame.
 */
#include "assets/patch/patch_start.h"

#include "platform/engine/application.h"
#include "platform/package/asset_package.h"

namespace quorlen {

void PatchStart::Created() {
  // Indexed by the enum's value, so it must keep the order of `AssetPlayMode`.
  constexpr const char* kModeNames[] = {"EditorSimulate", "Offline", "Host"};
  PlayMode = forcedMode.value_or(PlayMode);
  Log::Info("资源系统运行模式：{}", kModeNames[static_cast<int>(PlayMode)]);
  Application::targetFrameRate = 60;
  Application::runInBackground = true;
}

void PatchStart::FirstFrame() {
  AssetPackage::frameBudget = 0.030;
  ModuleRunner::CreateModule<PatchManager>(0)->Run(PlayMode);
}

}  // namespace quorlen
