/*
 * Keeps the list of enabled canvases, sizes the roots to the screen and has each canvas that sorts
 * for itself submit its contents. Hierarchy changes only mark contents as out of date. The work
 * waits for the layout phase, where `ForceUpdateCanvases` fits the roots, then rebuilds layouts,
 * then meshes, as each step needs the sizes from the one before. The root and the sorting canvas
 * are looked up through the parents on each call, so a move leaves no stale link.
 */
#include "platform/toolkit/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/font.h"
#include "platform/render/screen.h"
#include "platform/toolkit/canvas_contents.h"
#include "platform/toolkit/layout.h"

namespace quorlen {
namespace {

std::vector<Canvas*> enabledCanvases;

// By index, because the work may add and remove canvases.
void ForEachCanvas(auto work) {
  for (size_t i = 0; i < enabledCanvases.size(); ++i) work(*enabledCanvases[i]);
}

}  // namespace

// One drawable for all canvases, so that those of one sorting order are drawn as they are hit.
class Canvas::Painter final : public Drawable {
 public:
  // Made when the first canvas is enabled, which also hooks the update into the layout phase once.
  static Painter& Instance() {
    static Painter painter;
    return painter;
  }

 private:
  Painter() { Engine::On(Phase::Layout).Add(&Canvas::ForceUpdateCanvases); }

  void Submit(DrawQueue& queue) override {
    ForEachCanvas([&](Canvas& canvas) {
      // A nested canvas without its own sorting is skipped, since its graphics are among the
      // entries of its sorting canvas.
      if (&canvas.Sorting() != &canvas || canvas.EventCamera() != queue.GetCamera() || !canvas.IsShown()) return;
      const Transform& root = canvas.Root().GetTransform();
      canvas._contents->Submit(queue, {canvas.sortingLayer, canvas.sortingOrder, root.Position()}, root.LocalToWorld());
    });
  }
};

Canvas::Canvas() : _contents(std::make_unique<CanvasContents>(*this)) {}

Canvas::~Canvas() = default;

Canvas* Canvas::Of(const Transform& transform) {
  for (const Transform* at = &transform; at; at = at->Parent()) {
    for (Component* component : at->Owner().Components()) {
      if (typeid(*component) == typeid(Canvas) && !component->IsDying()) return static_cast<Canvas*>(component);
    }
  }
  return nullptr;
}

Canvas& Canvas::Root() {
  Canvas* above = GetTransform().Parent() ? Of(*GetTransform().Parent()) : nullptr;
  return above ? above->Root() : *this;
}

Canvas& Canvas::Sorting() {
  Canvas* above = GetTransform().Parent() && !_overrideSorting ? Of(*GetTransform().Parent()) : nullptr;
  return above ? above->Sorting() : *this;
}

Camera* Canvas::EventCamera() {
  const Canvas& root = Root();
  return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
}

bool Canvas::IsShown() const {
  const Canvas* above = GetTransform().Parent() ? Of(*GetTransform().Parent()) : nullptr;
  return IsActiveAndEnabled() && (!above || above->IsShown());
}

int Canvas::Index() const {
  // A disabled canvas is not in the list and gets one past the last index.
  return static_cast<int>(std::ranges::find(enabledCanvases, this) - enabledCanvases.begin());
}

void Canvas::SetOverrideSorting(bool overrides) {
  if (std::exchange(_overrideSorting, overrides) != overrides && IsAttached()) Regroup();
}

void Canvas::Enabled() {
  enabledCanvases.push_back(this);
  Painter::Instance().SetShown(true);
  Regroup();
}

void Canvas::Disabled() {
  std::erase(enabledCanvases, this);
  Painter::Instance().SetShown(!enabledCanvases.empty());
  Regroup();
}

// Both sides are told: canvases below may now belong to another order, and the one above gains or
// loses this branch.
void Canvas::Regroup() {
  _contents->MarkOrderChanged();
  MarkBranchChanged(GetTransform());
  if (GetTransform().Parent()) MarkContentsChanged(*GetTransform().Parent());
}

void Canvas::MarkContentsChanged(const Transform& transform) {
  if (Canvas* canvas = Of(transform)) canvas->Sorting()._contents->MarkOrderChanged();
}

void Canvas::MarkBranchChanged(const Transform& transform) {
  MarkContentsChanged(transform);
  ForEachCanvas([&](Canvas& canvas) {
    if (canvas.GetTransform().IsChildOf(transform)) canvas._contents->MarkOrderChanged();
  });
}

void Canvas::FitToScreen() {
  if (!IsRoot()) return;
  const Camera* camera = EventCamera();
  const Vector2 pixels = camera ? Vector2(camera->PixelWidth(), camera->PixelHeight()) : Screen::Size();
  const Ref<CanvasScaler> scaler = GetComponent<CanvasScaler>();
  _scaleFactor = scaler && scaler->IsEnabled() ? scaler->FactorFor(pixels) : 1;

  RectTransform& rect = GetRectTransform();
  // With the anchors together, the size delta is the size itself: 1920 pixels at a factor of 1.5
  // make 1280 units.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetPivot(Vector2(0.5f));
  rect.SetSizeDelta(pixels / _scaleFactor);
  float scale = _scaleFactor;
  if (camera) {
    const Transform& eye = camera->GetTransform();
    rect.SetPosition(eye.Position() + eye.Forward() * planeDistance);
    rect.SetRotation(eye.Rotation());
    // The view at the plane is twice the half height tall, so this goes from pixels to world
    // units: a half height of 5 over 1000 pixels gives 0.01 per pixel.
    scale *= 2 * camera->HalfHeightAt(planeDistance) / pixels.y;
  } else {
    rect.SetPosition({pixels / 2.f, 0});
    rect.SetRotation(Quaternion());
  }
  // Divides out the parent's scale, so that the canvas keeps the wanted size in the world.
  rect.SetLocalScale(Vector3(scale) / (rect.Parent() ? rect.Parent()->LossyScale() : Vector3(1)));
}

void Canvas::ForceUpdateCanvases() {
  ForEachCanvas([](Canvas& canvas) { canvas.FitToScreen(); });
  Layout::RebuildQueued();
  // An atlas that fills up on the way voids the glyphs that were placed before.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int atlasVersion = Font::AtlasVersion();
    ForEachCanvas([](Canvas& canvas) {
      if (&canvas.Sorting() == &canvas) canvas._contents->RebuildMeshes();
    });
    // An unchanged version means that the glyphs placed in this pass still hold; otherwise one
    // more pass places them again, and there is no third.
    if (atlasVersion == Font::AtlasVersion()) break;
  }
}

// For 1920x720 against 1280x720 the ratios are 1.5 and 1: `Expand` takes 1, `Shrink` 1.5, and a
// match of 0.5 their geometric mean, about 1.22.
float CanvasScaler::FactorFor(Vector2 screenSize) const {
  const Vector2 ratio = screenSize / referenceResolution;
  const float match = Clamp01(matchWidthOrHeight);
  const float factor = screenMatchMode == ScreenMatchMode::Expand ? std::min(ratio.x, ratio.y)
                       : screenMatchMode == ScreenMatchMode::Shrink
                           ? std::max(ratio.x, ratio.y)
                           : std::pow(ratio.x, 1 - match) * std::pow(ratio.y, match);
  // A screen size of zero would give a factor of 0, by which `FitToScreen` divides.
  return Clamp(factor, 0.01f, 100);
}

void CanvasScaler::Enabled() {
  if (const Ref<Canvas> canvas = GetComponent<Canvas>()) canvas->FitToScreen();
}

}  // namespace quorlen
