#pragma once

#include <array>

#include "lua/host/lua_service.h"
#include "platform/toolkit/event_handlers.h"
#include "platform/toolkit/image.h"

namespace quorlen {

// Reports presses (0), releases (1) and clicks (2) on its object, for a guide that waits for one.
class UIEventGuider final : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
 public:
  using GuiderAction = Callback<void(int typ, PointerEventData* eventData)>;

  void AddListener(const GuiderAction& call) { OnTrigger.Add(call); }
  void RemoveListener(const GuiderAction& call) { OnTrigger.Remove(call); }
  void Invoke(int typ, PointerEventData* eventData) const { OnTrigger.Raise(typ, eventData); }

  void OnPointerDown(PointerEventData& data) override { Invoke(0, &data); }
  void OnPointerUp(PointerEventData& data) override { Invoke(1, &data); }
  void OnPointerClick(PointerEventData& data) override { Invoke(2, &data); }

  Event<int, PointerEventData*> OnTrigger;

 private:
  const Subscription _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { OnTrigger.Clear(); });
};

// Helpers for the hole in a guide's overlay. All callers share its two variables.
class NoviceGuide {
 public:
  // Fills `corners`: bottom left, top left, top right, bottom right.
  static std::array<Vector3, 4>& GetWorldCorners(const Image& target);
  // This frame's step of a spring from `current` toward `diameter`, which takes about `zValue` seconds.
  static float GetSmoothDamp(float current, float diameter, float zValue);
  // `world` is a screen point. Zero when it does not meet the rectangle's plane.
  static Vector3 ScreenPointToLocalPointInRectangle(const RectTransform& canvas, Vector3 world, const Camera* camera);

  static inline std::array<Vector3, 4> corners;

 private:
  static inline float yVelocitys = 0;
};

}  // namespace quorlen
