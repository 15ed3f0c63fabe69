/*
 * Moves two kinds of battle camera. FightCameraNew records its anchors on the first frame; a
 * trigger then snaps it to anchor 0 and, after a delay, plays a tween sequence toward the recorded
 * places. FightCamera turns touch or mouse drags into a clamped target and moves toward it in
 * Update.
 */
#include "scene/battle/fight_cameras.h"

#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/tween/tweens.h"

namespace quorlen {

void FightCameraNew::FirstFrame() {
  _pos.clear();
  _angle.clear();
  for (const Ref<Transform>& anchor : _trans) {
    _pos.push_back(anchor->LocalPosition());
    _angle.push_back(anchor->LocalEulerAngles());
  }
  SnapToStart();
}

void FightCameraNew::Update() {
  // The exchange clears the trigger as it is read, so one setting schedules one flight.
  if (std::exchange(PlayAnim1, false)) Schedule(&FightCameraNew::Move1);
  if (std::exchange(PlayAnim2, false)) Schedule(&FightCameraNew::Move2);
}

void FightCameraNew::Schedule(void (FightCameraNew::*flight)()) {
  SnapToStart();
  Tweens::DelayedCall(*this, stay, [this, flight] { (this->*flight)(); });
}

void FightCameraNew::Move1() { AppendFlight(Tweens::NewSequence(), 2, Move1Time); }

void FightCameraNew::Move2() {
  Sequence& sequence = Tweens::NewSequence();
  AppendFlight(sequence, 1, C3ToC2);
  sequence.AppendInterval(animStay);
  AppendFlight(sequence, 2, C2ToC1);
}

void FightCameraNew::SnapToStart() {
  RequireAnchor(0);
  const Vector3 position = _pos[0], angles = _angle[0];
  GetTransform().SetLocalPosition(position);
  GetTransform().SetLocalEulerAngles(angles);
}

// Append puts the move at the end of the sequence and Join runs the turn alongside it, so both
// take the same `seconds`. The anchor is checked before any tween is made.
void FightCameraNew::AppendFlight(Sequence& sequence, size_t anchor, float seconds) {
  RequireAnchor(anchor);
  sequence.Append(Tweens::Move(GetTransform(), _pos[anchor], seconds));
  sequence.Join(Tweens::Rotate(GetTransform(), _angle[anchor], seconds));
}

void FightCameraNew::RequireAnchor(size_t anchor) const {
  if (anchor >= _pos.size() || anchor >= _angle.size()) {
    throw OutOfRangeError(fmt::format("the battle camera \"{}\" has no anchor {}", Name(), anchor));
  }
}

std::optional<Vector2> FightCamera::DragStep() {
  if (!Input::Touches().empty()) return Input::Touches().front().deltaPosition;
  // Storing the place of the press makes the first step of a mouse drag zero, instead of a jump
  // from where the last drag ended.
  if (Input::GetMouseButtonDown(0)) _lastMousePos = Input::MousePosition();
  if (!Input::GetMouseButton(0)) return std::nullopt;
  return Input::MousePosition() - std::exchange(_lastMousePos, Input::MousePosition());
}

void FightCamera::FirstFrame() {
  _x = -43.6f;
  _y = 37.8f;
  _z = -54.1f;
}

void FightCamera::Update() {
  if (const std::optional<Vector2> step = DragStep()) {
    // With a _speed of 0.1, a drag of 50 pixels upward lowers _x by 5 before the limits apply.
    _x = Clamp(_x - step->y * _speed, _minXDown, _maxXUp);
    _z = Clamp(_z + step->x * _speed, _minZRight, _maxZLeft);
    move = true;
  }
  if (!isLerp && !move) return;
  move = false;
  _targetPos = {_x, _y, _z};
  GetTransform().SetLocalPosition(Lerp(GetTransform().LocalPosition(), _targetPos, Time::Delta() * _Lerpspeed));
}

}  // namespace quorlen
