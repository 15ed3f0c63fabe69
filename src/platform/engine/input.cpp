/*
 * Queues the window's reports and turns them into a view of the keys, mouse and touches that holds
 * still for a whole frame. The Report functions only append. BeginFrame clears the per-frame
 * marks, then applies reports in order up to the first that would hide an earlier change; that one
 * and those behind it stay queued.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <bitset>
#include <utility>

namespace quorlen {
namespace {

// Slots 0 to 255 are keys and 256 to 258 buttons. Everything out of range shares slot 259, which
// Apply never sets, so asking for button 3 or -1 gives false.
constexpr size_t kKeyCount = 256, kButtonCount = 3, kNoSwitch = kKeyCount + kButtonCount;

struct Report {
  enum { Switch, Move, Scroll, Finger } kind;
  size_t id;
  bool down;
  Vector2 vector;
};

std::vector<Report> reports;
// Keys, then mouse buttons.
std::bitset<kNoSwitch + 1> held, changed;
Vector2 mousePosition, scrollDelta;
std::vector<Touch> touches;

size_t SwitchOf(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : kNoSwitch; }

size_t SwitchOf(int button) { return static_cast<size_t>(button) < kButtonCount ? kKeyCount + button : kNoSwitch; }

bool ApplyFinger(const Report& report) {
  const auto touch = std::ranges::find(touches, static_cast<int>(report.id), &Touch::fingerId);
  if (touch == touches.end()) {
    // A lift of a finger that is not listed is dropped.
    if (report.down) touches.push_back({static_cast<int>(report.id), report.vector});
    return true;
  }
  // A finger that began this frame stays Began, so a quick lift waits a frame. One that ended must
  // be erased before its id can begin again.
  if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Ended) return false;
  // Adds up over the frame: moves from 10 to 12 to 15 give 5.
  touch->deltaPosition += report.vector - std::exchange(touch->position, report.vector);
  touch->phase = report.down ? TouchPhase::Moved : TouchPhase::Ended;
  return true;
}

// False when the report would hide an earlier one of this frame, and so must wait for the next.
bool Apply(const Report& report) {
  switch (report.kind) {
    case Report::Switch:
      // Repeats of the present state are used up without marking a change.
      if (report.id == kNoSwitch || held[report.id] == report.down) return true;
      if (changed[report.id]) return false;
      changed.set(report.id);
      held[report.id] = report.down;
      return true;
    case Report::Move:
      // Once a button has changed, the pointer stays where that happened for the rest of the
      // frame. The shift drops the key bits, so keys do not hold moves back.
      if ((changed >> kKeyCount).any()) return false;
      mousePosition = report.vector;
      return true;
    case Report::Scroll:
      scrollDelta += report.vector;
      return true;
    default:
      return ApplyFinger(report);
  }
}

}  // namespace

bool Input::GetKey(Key key) { return held[SwitchOf(key)]; }

bool Input::GetKeyDown(Key key) { return changed[SwitchOf(key)] && GetKey(key); }

bool Input::GetKeyUp(Key key) { return changed[SwitchOf(key)] && !GetKey(key); }

bool Input::GetMouseButton(int button) { return held[SwitchOf(button)]; }

bool Input::GetMouseButtonDown(int button) { return changed[SwitchOf(button)] && GetMouseButton(button); }

bool Input::GetMouseButtonUp(int button) { return changed[SwitchOf(button)] && !GetMouseButton(button); }

Vector2 Input::MousePosition() { return mousePosition; }

Vector2 Input::MouseScrollDelta() { return scrollDelta; }

const std::vector<Touch>& Input::Touches() { return touches; }

void Input::ReportKey(Key key, bool down) { reports.push_back({Report::Switch, SwitchOf(key), down}); }

void Input::ReportMouseButton(int button, bool down) { reports.push_back({Report::Switch, SwitchOf(button), down}); }

void Input::ReportMouseMove(Vector2 position) { reports.push_back({Report::Move, 0, false, position}); }

void Input::ReportScroll(Vector2 delta) { reports.push_back({Report::Scroll, 0, false, delta}); }

void Input::ReportTouch(int fingerId, Vector2 position, bool down) {
  reports.push_back({Report::Finger, static_cast<size_t>(fingerId), down, position});
}

void Input::BeginFrame() {
  changed.reset();
  scrollDelta = {};
  std::erase_if(touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
  for (Touch& touch : touches) touch = {touch.fingerId, touch.position, {}, TouchPhase::Stationary};
  // Down, up and down again of one key, queued together, take three frames to show.
  reports.erase(reports.begin(), std::find_if_not(reports.begin(), reports.end(), Apply));
}

}  // namespace quorlen
