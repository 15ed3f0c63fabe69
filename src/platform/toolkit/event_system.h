#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/base/event.h"
#include "platform/toolkit/event_handlers.h"
#include "platform/toolkit/raycaster.h"

namespace quorlen {

// Turns the mouse, touches and keys into events. The arrow keys move, Return submits and Escape cancels.
class EventSystem final : public Behaviour {
 public:
  // Of the enabled ones, that which was enabled first; it alone sends events. Null when there is none.
  static EventSystem* Current();

  // Front to back.
  std::vector<RaycastResult> RaycastAll(const PointerEventData& data) const;
  // As of this frame's events. A negative id is the mouse.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // The object that gets the keys' events.
  Ref<SceneObject> Selected() const { return _selected; }
  void SetSelected(SceneObject* object);

  float pixelDragThreshold = 10;

 private:
  struct Pointer {
    std::shared_ptr<PointerEventData> data = std::make_shared<PointerEventData>();
    std::vector<Ref<SceneObject>> hovered;  // innermost first
    bool isDown = false;
  };

  void Enabled() override;
  void Disabled() override;

  void Process();
  void ProcessTouches();
  void ProcessMouse();
  void ProcessKeys();
  Pointer& PointerOf(int id);
  RaycastResult FrontHit(const PointerEventData& data);
  void Hover(Pointer& pointer, SceneObject* over);
  void Press(Pointer& pointer);
  void Drag(PointerEventData& data);
  void Release(Pointer& pointer);

  std::map<int, Pointer> _pointers;
  std::vector<RaycastResult> _hits;
  std::shared_ptr<BaseEventData> _keyData = std::make_shared<BaseEventData>();
  Ref<SceneObject> _selected;
  bool _selecting = false;
  Subscription _frame;
};

}  // namespace quorlen
