/*
 * Keeps the list of running cameras and converts points between the world, the view, the viewport
 * and the screen. A point goes first into the camera's own space, where z is the distance ahead,
 * and is then divided by the size of the view at that distance; the way back undoes those steps in
 * reverse. Projection and point conversion share one function for that size, so what is drawn and
 * what is picked agree.
 */
#include "platform/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/render/display.h"
#include "platform/render/draw_queue.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

// In the order in which they were enabled. The pointers own nothing, so `Disabled` must take a
// camera out before it goes away.
std::vector<Camera*> running;

}  // namespace

Ref<Camera> Camera::Main() {
  for (Camera* camera : running) {
    if (camera->Owner().Tag() == "MainCamera") return camera;
  }
  return nullptr;
}

// The live list, not a copy: enabling or disabling a camera changes it under anyone walking over
// it.
const std::vector<Camera*>& Camera::All() { return running; }

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }

int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

Matrix4 Camera::WorldToView() const {
  // For a rotation of unit length the conjugate is the inverse. The position is negated and turned
  // by it too, because the matrix rotates before it moves. An unturned camera at (0, 0, -10) puts
  // the world's origin at (0, 0, 10), ten units ahead.
  const Quaternion undo = glm::conjugate(GetTransform().Rotation());
  return ComposeMatrix(undo * -GetTransform().Position(), undo, Vector3(1));
}

Matrix4 Camera::Projection() const {
  // Used only by the orthographic branch, where the distance does not matter and `top` is just
  // `orthographicSize`.
  const float top = HalfHeightAt(nearClipPlane), right = top * Aspect();
  return orthographic
             ? glm::ortho(-right, right, -top, top, nearClipPlane, farClipPlane)
             : glm::perspective(glm::radians(Clamp(fieldOfView, 0.01f, 179)), Aspect(), nearClipPlane, farClipPlane);
}

float Camera::HalfHeightAt(float distance) const {
  // The clamp keeps the half angle above 0 and below 90 degrees, where the tangent would be
  // useless for a view. At 60 degrees and distance 10 the result is 10 * tan(30°), about 5.77.
  return orthographic ? orthographicSize : distance * std::tan(glm::radians(Clamp(fieldOfView, 0.01f, 179)) / 2);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view(WorldToView() * Vector4(world, 1));
  const float height = 2 * HalfHeightAt(view.z);
  // A point level with a perspective camera has a view of no height, and dividing by it would give
  // infinities. The middle of the view is not returned then, but 0, 0.
  if (height == 0) return {0, 0, view.z};
  // With an orthographic size of 5 and an aspect of 2, the view is 20 by 10, so x = 5 gives 5 / 20
  // + 0.5 = 0.75.
  return {view.x / (height * Aspect()) + 0.5f, view.y / height + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float height = 2 * HalfHeightAt(viewport.z);
  const Vector3 view((viewport.x - 0.5f) * height * Aspect(), (viewport.y - 0.5f) * height, viewport.z);
  return GetTransform().Position() + GetTransform().Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 origin = ScreenToWorldPoint({screen, nearClipPlane});
  // The second point, 100 units further on, serves only to give the direction. In an orthographic
  // view both have the same offset, so all its rays are parallel.
  return {origin, Normalized(ScreenToWorldPoint({screen, nearClipPlane + 100}) - origin)};
}

void Camera::Render() {
  if (Display::IsOpen()) DrawQueue::DrawView(this);
}

void Camera::Enabled() { running.push_back(this); }

void Camera::Disabled() { std::erase(running, this); }

}  // namespace quorlen
