/*
 * Runs the periodic unload as a routine on a scene object that is kept across scenes.
 */
#include "assets/service/asset_caches.h"

#include "platform/base/log.h"
#include "platform/engine/asset_source.h"

namespace quorlen {

AssetCaches::AssetCaches() : _control(SceneObject::Create("[ASSET CACHES]")->AddComponent<CoroutineControl>()) {
  _control->Owner().KeepAcrossScenes();
}

void AssetCaches::EnableGC() {
  // Stopping first keeps a second call from leaving two sweeps running side by side.
  DisableGC();
  _control->StartRoutine(Sweep(_isUnload));
}

void AssetCaches::DisableGC() {
  if (_control) _control->StopAllRoutines();
}

Routine AssetCaches::Sweep(std::shared_ptr<const bool> isUnload) {
  while (true) {
    if (*isUnload) {
      Log::Info("GC------------------");
      AssetSource::UnloadUnusedEverywhere();
      co_await NextFrame();
    }
    // Also paces the paused state, whose flag is read again only after this wait.
    co_await WaitForSeconds{30};
  }
}

}  // namespace quorlen
