/*
 * Keeps an orthographic camera inside a rectangle that `Created` measures from the map's first and
 * last tiles. Jumps, flights, drags and fixed steps pass their positions through `KeptInside`,
 * which clamps the view's centre for the size in use. `_newPos` holds the wanted position between
 * fixed steps, and while `isDoMove` is set the tweens own the camera, so drags, fixed steps and
 * new flights hold off.
 */
#include "scene/world/map_camera.h"

#include "lua/host/lua_service.h"
#include "platform/engine/input.h"
#include "platform/render/renderer.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

// The share of the remaining difference that one fixed step closes: from size 4 toward 6 the first
// step gives 4.1, the next 4.195.
constexpr float kZoomPerStep = 0.05f;

}  // namespace

void MapCamera::Created() {
  FindCamera();
  // Drops the waiting callback when the Lua service announces its end, so a flight that lands
  // later calls nothing.
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] { _onArrival = nullptr; });
  if (!_mapRoot || _mapRoot->ChildCount() == 0) throw MissingArgumentError("the map camera has no tiles");
  const Transform &first = *_mapRoot->Children().front(), &last = *_mapRoot->Children().back();
  // The distance between centres leaves out half a tile at each end, which the loop adds: centres
  // at 5 and 25 with tiles 10 wide give 20 + 5 + 5 = 30.
  Vector3 span = glm::abs(last.Position() - first.Position());
  for (const Transform* tile : {&first, &last}) {
    const Ref<SpriteRenderer> picture = tile->GetComponent<SpriteRenderer>();
    if (!picture) throw MissingArgumentError(fmt::format("the map tile \"{}\" has no sprite renderer", tile->Name()));
    span += picture->GetBounds().size / 2.f;
  }
  const float width = span.x - _borderOffset.x - _borderOffset.z, height = span.y - _borderOffset.y - _borderOffset.w;
  // The map lies below the origin: a top trim of 1 and a height of 20 put the lowest y at -21.
  _cameraScope = {_borderOffset.x, -_borderOffset.y - height, width, height};
}

void MapCamera::Disabled() {
  if (FindCamera()) ApplyPosition();
}

bool MapCamera::FindCamera() {
  if (!_cam) {
    _cam = GetComponent<Camera>();
    _newPos = GetTransform().Position();
  }
  return static_cast<bool>(_cam);
}

// The orthographic size is half the view's height, so a rectangle of 40 by 20 at aspect 2 allows
// min(20, 20) / 2 = 10.
float MapCamera::MaxSize() const { return std::min(_cameraScope.width / _cam->Aspect(), _cameraScope.height) / 2; }

float MapCamera::SizeFor(float scale) const {
  return scale < 0 ? Clamp(_selectOrthographicSize, MinSize(), MaxSize()) : Lerp(MinSize(), MaxSize(), scale);
}

Vector3 MapCamera::KeptInside(Vector3 position, float viewSize) const {
  const Vector2 half(_cam->Aspect() * viewSize, viewSize), low = _cameraScope.Min() + half,
                                                           high = _cameraScope.Max() - half;
  // Where the view is larger than the map, the left and the top come first.
  return {position.x >= low.x ? std::min(position.x, high.x) : low.x,
          position.y <= high.y ? std::max(position.y, low.y) : high.y, GetTransform().Position().z};
}

void MapCamera::PlaceAt(Vector3 position) { GetTransform().SetPosition(_newPos = position); }

void MapCamera::ApplyPosition() { GetTransform().SetLocalPosition(KeptInside(_newPos, _cam->orthographicSize)); }

void MapCamera::SetPos(Vector3 pos, float scale, const Action& callback) {
  FindCamera();
  _cam->orthographicSize = SizeFor(scale);
  PlaceAt(KeptInside(pos, _cam->orthographicSize));
  if (callback) callback();
}

void MapCamera::SetMovePos(Vector3 pos, float seconds, float scale, Action callback) {
  if (isDoMove) return;
  FindCamera();
  const float size = SizeFor(scale);
  const Vector3 end = KeptInside(pos, size);
  Tweens::Kill(*_cam);
  Tweens::Kill(GetTransform());
  Tweens::To<&Camera::orthographicSize>(*_cam, size, seconds);
  Tween& move = Tweens::Move(GetTransform(), end, seconds);
  isDoMove = true;
  _onArrival = std::move(callback);
  // A goal left by a pinch would pull the size away again once the flight is over.
  taget_view.reset();
  // A flight that is killed must not lock the map either.
  move.WhenDone([self = Ref(this), &move, end] {
    if (!self) return;
    self->isDoMove = false;
    // A killed flight stays where it got to; `_newPos` still holds the place before it, and the
    // next fixed step would jump back there.
    self->PlaceAt(move.IsComplete() ? end : self->GetTransform().Position());
    // Emptied before the call, so that the callback can start a flight with a callback of its own.
    const Action arrived = std::exchange(self->_onArrival, nullptr);
    if (arrived && move.IsComplete()) arrived();
  });
}

void MapCamera::Drag(const PointerEventData& data) {
  if (isDoMove || isDisable || Input::Touches().size() > 1 || !FindCamera()) return;
  const float unitsPerPixel = 2 * _cam->orthographicSize / _cam->PixelHeight();
  _newPos = GetTransform().Position() - Vector3(data.delta * drogSensetivity * unitsPerPixel, 0);
  ApplyPosition();
}

void MapCamera::FixedUpdate() {
  if (isDoMove || !FindCamera()) return;
  FollowPinch();
  // An empty optional compares less than any number, so without a goal the size only gets clamped.
  const float size = _cam->orthographicSize, goal = taget_view > 0.f ? *taget_view : size;
  _cam->orthographicSize = Clamp(Lerp(size, goal, kZoomPerStep), MinSize(), MaxSize());
  ApplyPosition();
}

void MapCamera::FollowPinch() {
  const std::vector<Touch>& touches = Input::Touches();
  // `taget_view` stays, so the zoom still eases to its goal after the fingers lift.
  if (touches.size() < 2 || isDisable) return _pinch.reset();
  const float distance = glm::distance(touches[0].position, touches[1].position);
  if (!_pinch) _pinch = {_cam->orthographicSize, distance};
  // Spreading the fingers from 100 to 200 at sensitivity 1 turns a starting size of 8 into 4.
  taget_view = _pinch->view * (distance > 0 ? std::pow(_pinch->distance / distance, zoomSensetivity) : 1);
}

}  // namespace quorlen
