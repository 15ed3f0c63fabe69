/*
 * Polls touches, the mouse and keys in the UiEvents phase and turns them into handler calls on
 * scene objects. Enabled systems share one list, and only its front entry handles input. For a
 * pointer, a raycast finds the object under it, Hover sends the exits and enters, and Press, Drag
 * and Release carry one press to its end through fields kept in its PointerEventData. A handler
 * may disable this system in the middle of a frame, so Current() is tested again between steps.
 */
#include "platform/toolkit/event_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace quorlen {
namespace {

using enum UIEventKind;

std::vector<EventSystem*> enabledSystems;

SceneObject* Under(const PointerEventData& data) { return data.pointerCurrentRaycast.gameObject.Get(); }

}  // namespace

Camera* PointerEventData::PressEventCamera() const {
  return pointerPressRaycast.module ? pointerPressRaycast.module->EventCamera() : nullptr;
}

EventSystem* EventSystem::Current() { return enabledSystems.empty() ? nullptr : enabledSystems.front(); }

void EventSystem::Enabled() {
  enabledSystems.push_back(this);
  _frame = Engine::On(Phase::UiEvents).Subscribe([this] { Process(); });
}

void EventSystem::Disabled() {
  std::erase(enabledSystems, this);
  _frame.Reset();
  // No release will be seen from here on, so no control may be left pressed or dragged.
  for (auto& [id, pointer] : _pointers) {
    // With the hit cleared first, Release finds no click or drop target, so a press that is cut
    // short ends in PointerUp and, if it was dragging, EndDrag, but never in a click.
    pointer.data->pointerCurrentRaycast = {};
    Release(pointer);
    Hover(pointer, nullptr);
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& data) const {
  std::vector<RaycastResult> hits;
  BaseRaycaster::RaycastAll(data, hits);
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Mouse buttons have ids -1 to -3, but hovering is kept under -1 alone, so -3 is raised to -1
  // while touch ids pass unchanged.
  const auto found = _pointers.find(std::max(pointerId, -1));
  return found != _pointers.end() && found->second.data->pointerEnter;
}

void EventSystem::SetSelected(SceneObject* object) {
  if (_selected.Get() == object) return;
  if (_selecting) throw InvalidOperationError("the selection cannot change from inside a selection event");
  _selecting = true;
  const auto data = std::make_shared<BaseEventData>();
  // `_selected` is swapped before Deselect is sent, so that handler already sees the new
  // selection. An error must not skip the reset of `_selecting`, or later changes would be
  // refused.
  LogErrors([&] {
    UIEvents::Execute(std::exchange(_selected, object).Get(), Deselect, *data);
    UIEvents::Execute(_selected.Get(), Select, *data);
  });
  _selecting = false;
}

void EventSystem::Process() {
  for (const auto step : {&EventSystem::ProcessTouches, &EventSystem::ProcessMouse, &EventSystem::ProcessKeys}) {
    if (Current() == this) (this->*step)();
  }
}

// Adds the pointer on first use. A std::map keeps references valid while other ids are added,
// which ProcessMouse needs as it holds `mouse` across further calls.
EventSystem::Pointer& EventSystem::PointerOf(int id) {
  Pointer& pointer = _pointers[id];
  pointer.data->pointerId = id;
  pointer.data->Reset();
  return pointer;
}

RaycastResult EventSystem::FrontHit(const PointerEventData& data) {
  _hits.clear();
  BaseRaycaster::RaycastAll(data, _hits);
  return _hits.empty() ? RaycastResult() : _hits.front();
}

void EventSystem::ProcessTouches() {
  for (const Touch& touch : Input::Touches()) {
    if (Current() != this) return;
    Pointer& pointer = PointerOf(touch.fingerId);
    PointerEventData& data = *pointer.data;
    // Taken before the stored position is overwritten: from (100, 50) to (104, 50) gives (4, 0). A
    // new finger has no earlier position to compare with.
    data.delta = touch.phase == TouchPhase::Began ? Vector2(0) : touch.position - data.position;
    data.position = touch.position;
    data.pointerCurrentRaycast = FrontHit(data);
    Hover(pointer, Under(data));
    touch.phase == TouchPhase::Began ? Press(pointer) : Drag(data);
    if (touch.phase != TouchPhase::Ended) continue;
    Release(pointer);
    Hover(pointer, nullptr);
    // Erased last, because `pointer` and `data` refer into this entry.
    _pointers.erase(touch.fingerId);
  }
}

void EventSystem::ProcessMouse() {
  // A mouse that has never moved is no pointer: a touch screen has none.
  const bool isKnown = _pointers.contains(-1);
  if (!isKnown && Input::MousePosition() == Vector2(0) && !Input::GetMouseButton(0)) return;

  Pointer& mouse = PointerOf(-1);
  // PointerOf has just added an unknown mouse, so `isKnown` had to be read earlier; without it the
  // first frame would report a jump from the initial position.
  const Vector2 delta = isKnown ? Input::MousePosition() - mouse.data->position : Vector2(0);
  mouse.data->position = Input::MousePosition();
  const RaycastResult hit = FrontHit(*mouse.data);
  for (int button = 0; button < 3 && Current() == this; ++button) {
    // Left, right and middle state is kept apart under ids -1, -2 and -3 in button order, so one
    // button can drag while another is pressed. They share one raycast, and only the first reports
    // hovering, so objects are not entered three times.
    Pointer& pointer = PointerOf(-1 - button);
    PointerEventData& data = *pointer.data;
    data.button = static_cast<PointerButton>(button);
    data.position = Input::MousePosition();
    data.delta = delta;
    data.scrollDelta = Input::MouseScrollDelta();
    data.pointerCurrentRaycast = hit;
    if (button == 0) Hover(mouse, Under(data));
    Input::GetMouseButtonDown(button) ? Press(pointer) : Drag(data);
    if (Input::GetMouseButtonUp(button)) Release(pointer);
  }
  if (Input::MouseScrollDelta() != Vector2(0)) UIEvents::ExecuteHierarchy(Under(*mouse.data), Scroll, *mouse.data);
}

void EventSystem::ProcessKeys() {
  if (!_selected) return;
  _keyData->Reset();
  UIEvents::Execute(_selected.Get(), UpdateSelected, *_keyData);
  // A handler of UpdateSelected that sets `used` keeps this frame's Move, Submit and Cancel from
  // being sent.
  if (_keyData->used) return;

  const struct {
    Key key;
    MoveDirection direction;
    Vector2 vector;
  } moves[] = {{Key::Left, MoveDirection::Left, {-1, 0}},
               {Key::Up, MoveDirection::Up, {0, 1}},
               {Key::Right, MoveDirection::Right, {1, 0}},
               {Key::Down, MoveDirection::Down, {0, -1}}};
  for (const auto& move : moves) {
    if (!Input::GetKeyDown(move.key)) continue;
    const auto data = std::make_shared<AxisEventData>();
    data->moveDir = move.direction;
    data->moveVector = move.vector;
    UIEvents::Execute(_selected.Get(), Move, *data);
  }
  if (Input::GetKeyDown(Key::Return)) UIEvents::Execute(_selected.Get(), Submit, *_keyData);
  if (Input::GetKeyDown(Key::Escape)) UIEvents::Execute(_selected.Get(), Cancel, *_keyData);
}

// The pointer is inside the object under it and all that object's ancestors.
void EventSystem::Hover(Pointer& pointer, SceneObject* over) {
  if (over ? !pointer.hovered.empty() && pointer.hovered.front().Get() == over : pointer.hovered.empty()) return;
  std::vector<Ref<SceneObject>> now;
  for (Transform* at = over ? &over->GetTransform() : nullptr; at; at = at->Parent()) now.emplace_back(at->Owner());
  // The new state is stored before any handler runs, and the loops below walk local lists, so a
  // nested Hover from Disabled cannot disturb them. Going from A to B inside the same panel P
  // compares {A, P} with {B, P}: A exits, B enters and P hears nothing.
  const std::vector<Ref<SceneObject>> before = std::exchange(pointer.hovered, now);
  pointer.data->pointerEnter = over;

  const auto tell = [&](const auto& objects, const auto& except, UIEventKind kind) {
    for (const Ref<SceneObject>& object : objects) {
      if (std::ranges::find(except, object) == except.end()) UIEvents::Execute(object.Get(), kind, *pointer.data);
    }
  };
  tell(before, now, PointerExit);
  tell(now, before, PointerEnter);
}

void EventSystem::Press(Pointer& pointer) {
  PointerEventData& data = *pointer.data;
  pointer.isDown = true;
  data.eligibleForClick = data.useDragThreshold = true;
  data.dragging = false;
  data.delta = Vector2(0);
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Pressing anywhere but on the selected object or its contents clears the selection, empty space
  // included. Selecting the pressed object is left to handlers.
  if (UIEvents::FindHandler(Under(data), Select).Get() != _selected.Get()) SetSelected(nullptr);

  data.pointerPress = UIEvents::FindHandler(Under(data), PointerDown);
  if (!data.pointerPress) data.pointerPress = UIEvents::FindHandler(Under(data), PointerClick);
  // The kind is written in full because plain `Drag` names the member function here.
  data.pointerDrag = UIEvents::FindHandler(Under(data), UIEventKind::Drag);
  UIEvents::Execute(data.pointerPress.Get(), PointerDown, data);
  UIEvents::Execute(data.pointerDrag.Get(), InitializePotentialDrag, data);
}

void EventSystem::Drag(PointerEventData& data) {
  if (!data.pointerDrag || data.delta == Vector2(0)) return;
  if (!data.dragging) {
    // With a threshold of 10, a move from (100, 100) to (106, 108) is exactly 10 long and starts
    // the drag; (105, 108) does not. A handler of InitializePotentialDrag can clear
    // `useDragThreshold` to start at the first movement.
    if (data.useDragThreshold && glm::distance(data.position, data.pressPosition) < pixelDragThreshold) return;
    data.dragging = true;
    UIEvents::Execute(data.pointerDrag.Get(), BeginDrag, data);
  }
  // A list that is dragged by one of its buttons takes the press away from that button.
  if (data.pointerPress != data.pointerDrag) {
    // Release will then send no click. If one object takes both the press and the drag, this block
    // is skipped and a click can still follow.
    data.eligibleForClick = false;
    UIEvents::Execute(std::exchange(data.pointerPress, nullptr).Get(), PointerUp, data);
  }
  UIEvents::Execute(data.pointerDrag.Get(), UIEventKind::Drag, data);
}

void EventSystem::Release(Pointer& pointer) {
  // A handler that switches this system off comes back here.
  if (!std::exchange(pointer.isDown, false)) return;
  PointerEventData& data = *pointer.data;
  UIEvents::Execute(data.pointerPress.Get(), PointerUp, data);
  // Press and release are compared by click handler, not by the object hit, so pressing a button's
  // label and releasing on its icon still clicks.
  const Ref<SceneObject> clicked = UIEvents::FindHandler(Under(data), PointerClick);
  if (clicked && data.eligibleForClick &&
      clicked == UIEvents::FindHandler(data.pointerPressRaycast.gameObject.Get(), PointerClick)) {
    UIEvents::Execute(clicked.Get(), PointerClick, data);
  } else if (data.dragging) {
    UIEvents::ExecuteHierarchy(Under(data), Drop, data);
  }
  // Sent after Drop, while `pointerDrag` is still set, so the drop target can read what was
  // dragged.
  if (data.dragging) UIEvents::Execute(data.pointerDrag.Get(), EndDrag, data);
  data.eligibleForClick = data.dragging = false;
  data.pointerPress = data.pointerDrag = nullptr;
}

}  // namespace quorlen
