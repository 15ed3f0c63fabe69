#pragma once

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/toolkit/event_data.h"

namespace quorlen {

// Tells the event system what lies under a screen point, while it is enabled.
class BaseRaycaster : public Behaviour {
 public:
  // Appends its hits at `data.position`, front to back. It must not change the scene.
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
  // None for an overlay, which lies in front of every camera.
  virtual Camera* EventCamera() const = 0;

  // The hits of every enabled raycaster, front to back.
  static void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);

 protected:
  void Enabled() override;
  void Disabled() override;
};

// Hits the graphics of the canvas on its object. A nested canvas needs one of its own.
class GraphicRaycaster final : public BaseRaycaster {
 public:
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
  Camera* EventCamera() const override;
};

}  // namespace quorlen
