#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/editing/gizmos.h"
#include "platform/engine/editing.h"

namespace quorlen {

// Shows a scene with its guides while nothing plays. The left button turns the view about the scene, the right one
// slides it, and the wheel zooms.
class EditingView final : public Camera, public RunsWhileEditing {
 public:
  // Ends play for the rest of the run. `scene` is as for `Scenes::Load`.
  static Ref<EditingView> Open(std::string_view scene);

 private:
  void LateUpdate() override;

  void FitScene();
  void FollowMouse();
  void RedrawGizmos();

  Gizmos _gizmos{*this};
  Vector3 _pivot{0};
  Vector3 _angles{55, 0, 0};
  float _distance = 10;
  Vector2 _lastMouse{0};
  std::set<std::string> _lastErrors;
};

}  // namespace quorlen
