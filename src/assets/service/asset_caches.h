#pragma once

#include <memory>

#include "platform/engine/behaviour.h"

namespace quorlen {

// Once enabled, unloads the assets that are no longer used every 30 seconds of game time.
class AssetCaches {
 public:
  // Only hosts the sweep.
  class CoroutineControl : public Behaviour {};

  AssetCaches();

  // Starts afresh, with a sweep at once.
  void EnableGC();
  void DisableGC();
  // While false, sweeps unload nothing.
  void SetUnLoad(bool isUnload) { *_isUnload = isUnload; }

 private:
  static Routine Sweep(std::shared_ptr<const bool> isUnload);

  Ref<CoroutineControl> _control;
  // Shared with the sweep, which goes on when a script lets go of its sweeper.
  std::shared_ptr<bool> _isUnload = std::make_shared<bool>(true);
};

}  // namespace quorlen
