/*
 * Keeps the application root and runs the screen capture as a routine. `Init` has to come first if
 * global objects are to land under the root.
 */
#include "core/app/global.h"

#include "core/thread/coroutine_helper.h"
#include "platform/render/display.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

Routine Capture() {
  // The pixels are read only once the frame is finished, so the texture still holds the previous
  // capture when `CaptureCamera` returns.
  co_await EndOfFrame();
  Global::LastCaptureTexture()->WritePixels(Display::Capture());
  co_await NextFrame();
}

}  // namespace

void Global::Init(Behaviour& app) {
  _app = app;
  _rootObject = app.Owner();
}

int Global::StartCoroutine(Routine routine) { return CoroutineHelper::StartCoroutine(std::move(routine)); }

void Global::StopCoroutine(int routineId) { CoroutineHelper::StopCoroutine(routineId); }

Ref<Texture> Global::LastCaptureTexture() {
  if (!_lastCaptureTexture) _lastCaptureTexture = Asset::Create<Texture>(Bitmap(Screen::Width(), Screen::Height()));
  return _lastCaptureTexture;
}

void Global::CaptureCamera() { StartCoroutine(Capture()); }

void Global::AddGlobalSceneObject(SceneObject* sceneObject) {
  if (!sceneObject) return;
  // A root that is already being destroyed counts as none, and the object goes to the top level.
  const bool hasRoot = _rootObject && !_rootObject->IsDying();
  sceneObject->GetTransform().SetParent(hasRoot ? &_rootObject->GetTransform() : nullptr);
}

}  // namespace quorlen
