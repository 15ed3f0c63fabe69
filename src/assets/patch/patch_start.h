#pragma once

#include <optional>

#include "assets/patch/patch_manager.h"

namespace quorlen {

// The launcher scene's behaviour: it starts the flow that ends in the main scene.
class PatchStart final : public Behaviour {
 public:
  // Stands in for the scene's `PlayMode`.
  static inline std::optional<AssetPlayMode> forcedMode;

  AssetPlayMode PlayMode = AssetPlayMode::EditorSimulate;

 private:
  void Created() override;
  void FirstFrame() override;
};

}  // namespace quorlen
