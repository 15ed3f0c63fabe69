/*
 * Opens a scene for viewing and steers a camera around it. `Open` ends play, loads the scene, adds
 * the view's hidden object and fits the view once; from then on `LateUpdate` applies the mouse and
 * collects the guides anew. The pivot, angles and distance are the real state, and the transform
 * is worked out from them each frame.
 */
#include "platform/editing/editing_view.h"

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/scenes.h"
#include "platform/render/renderer.h"

namespace quorlen {
namespace {

constexpr int kFrameRate = 30;
// One notch of 1 takes a distance of 10 to 9.
constexpr float kDegreesPerPixel = 0.3f, kZoomPerNotch = 0.9f;

template <class T>
void ForEachActive(auto call) {
  for (const Ref<SceneObject>& root : SceneObject::Roots()) {
    if (root && root->IsActiveSelf()) root->ForEachComponentInChildren<T>(false, call);
  }
}

}  // namespace

Ref<EditingView> EditingView::Open(std::string_view scene) {
  Editing::Begin();
  Application::targetFrameRate = kFrameRate;
  Scenes::Load(scene);
  const Ref<EditingView> view = SceneObject::Create("[EditingView]")->AddComponent<EditingView>();
  view->Owner().Hide();
  view->Owner().KeepAcrossScenes();
  view->backgroundColor = {0.2f, 0.22f, 0.25f};
  view->_gizmos.SetShown(true);
  view->FitScene();
  return view;
}

// Joins the bounds of the active renderers. A size of (30, 0, 40) has the diagonal 50 and gives
// distance 35; a small scene keeps the larger default, and one without renderers changes nothing.
void EditingView::FitScene() {
  std::optional<Bounds> all;
  ForEachActive<Renderer>([&](Renderer& renderer) {
    const Bounds one = renderer.GetBounds();
    all = all ? Bounds::Between(glm::min(all->Min(), one.Min()), glm::max(all->Max(), one.Max())) : one;
  });
  if (!all) return;
  _pivot = all->center;
  _distance = std::max(0.7f * glm::length(all->size), _distance);
  // A flat picture is best seen from the front.
  if (all->size.z < all->size.y / 10) _angles = {};
}

void EditingView::LateUpdate() {
  FollowMouse();
  RedrawGizmos();
}

void EditingView::FollowMouse() {
  const Vector2 moved = Input::MousePosition() - std::exchange(_lastMouse, Input::MousePosition());
  // The frame of the press is left out, since the mouse made that move before the button went
  // down.
  const auto drags = [](int button) { return Input::GetMouseButton(button) && !Input::GetMouseButtonDown(button); };
  if (drags(0)) _angles += Vector3(-moved.y, moved.x, 0) * kDegreesPerPixel;
  // The factor is the world's units per pixel at the pivot, so the scene keeps up with the pointer
  // at any zoom.
  if (drags(1)) _pivot -= FromEuler(_angles) * Vector3(moved, 0) * (2 * HalfHeightAt(_distance) / PixelHeight());
  _distance = Clamp(_distance * std::pow(kZoomPerNotch, Input::MouseScrollDelta().y), 1, farClipPlane / 2);
  GetTransform().SetLocalEulerAngles(_angles);
  GetTransform().SetLocalPosition(_pivot - GetTransform().Forward() * _distance);
}

void EditingView::RedrawGizmos() {
  _gizmos.Clear();
  // A fault that lasts is told once, not every frame.
  std::set<std::string> errors;
  ForEachActive<IGizmoSource>([&](IGizmoSource& source) {
    // Set back for each source, so that one's matrix and colour do not reach the next.
    _gizmos.matrix = Matrix4(1);
    _gizmos.color = kWhite;
    try {
      source.DrawGizmos(_gizmos);
    } catch (const Error& error) {
      if (errors.insert(error.what()).second && !_lastErrors.contains(error.what())) Log::Exception(error);
    }
  });
  _lastErrors = std::move(errors);
}

}  // namespace quorlen
