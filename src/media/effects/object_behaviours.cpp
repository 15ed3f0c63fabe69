/*
 * Implements small per-frame behaviours that copy another object's placement or destroy their
 * object after a time, and a helper that sets the layer of a tree.
 */
#include "media/effects/object_behaviours.h"

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/clock.h"

namespace quorlen {
namespace {

// The values are local, so the two objects coincide only if their parents are placed alike.
void CopyPlacement(const Transform& from, Transform& to, bool position, bool scale, bool rotation) {
  if (position) to.SetLocalPosition(from.LocalPosition());
  if (scale) to.SetLocalScale(from.LocalScale());
  if (rotation) to.SetLocalRotation(from.LocalRotation());
}

}  // namespace

void ChangeLayer::SetLayer(SceneObject& go, const std::string& layerName) {
  Log::Info("gogogo --------->  {}layerName --------->  {}", go.Name(), layerName);
  const int layer = SceneObject::LayerNamed(layerName);
  // Checked before the walk, so an unknown name changes no object.
  if (layer < 0) throw ArgumentError(fmt::format("there is no layer \"{}\"", layerName));
  go.ForEachComponentInChildren<Transform>(false, [layer](Transform& part) { part.Owner().SetLayer(layer); });
}

void FllowObject::Update() {
  if (go) CopyPlacement(go->GetTransform(), GetTransform(), true, true, true);
}

void FollowObj::Init(Ref<SceneObject> target, bool position, bool scale, bool rotation) {
  _target = std::move(target);
  _followPosition = position;
  _followScale = scale;
  _followRotation = rotation;
}

void FollowObj::Update() {
  if (_target) CopyPlacement(_target->GetTransform(), GetTransform(), _followPosition, _followScale, _followRotation);
}

void TestDarwRange::FirstFrame() {
  // Any value given to `startTm` beforehand is discarded.
  startTm = 0;
  stop = false;
}

void TestDarwRange::Update() {
  startTm += Time::Delta();
  // The exchange lets `Destroy` be called once, even if further updates come. With `durTm` 3 and
  // frames of 0.5 seconds, that is the sixth update.
  if (startTm >= durTm && !std::exchange(stop, true)) Owner().Destroy();
}

}  // namespace quorlen
