/*
 * Draws a frame by having each shown drawable submit its items, sorting them and passing them to
 * the GPU one view at a time. Cameras come first, in their own order, and a last view without a
 * camera lays the overlay on top in screen pixels. All views share one queue, so only one can be
 * drawn at a time. Drawables may be shown or hidden during a view, because the list then keeps
 * every place as it is.
 */
#include "platform/render/draw_queue.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/gpu.h"
#include "platform/render/screen.h"

namespace quorlen {
namespace {

// A layer's number is its place here, so reordering the names changes what every stored number
// means.
constexpr std::string_view kSortingLayers[] = {"Default", "UI"};
constexpr float kOverlayDepth = 1e4f, kFarthest = 1e30f;

// One that is hidden leaves a gap, so that a walk over the list is not upset.
auto& shown = *new std::vector<Drawable*>;
size_t gaps = 0;
bool drawing = false;

float Sortable(float value) { return Clamp(value, -kFarthest, kFarthest); }

// A square that fills the view, behind everything.
void DrawSky(const Camera& camera) {
  const Ref<Skybox> sky = camera.GetComponent<Skybox>();
  // Each of these cases leaves the background colour, or whatever the target held, in place.
  if (camera.clearFlags != Camera::ClearFlags::Skybox || !sky || !sky->IsEnabled() || !sky->material) return;
  // Halfway between the clip planes neither of them can cut the square off. The factor 2.1 rather
  // than 2 lets it overlap the edges: a view 10 units high gets a square of 10.5.
  const float distance = (camera.nearClipPlane + camera.farClipPlane) / 2,
              height = 2.1f * camera.HalfHeightAt(distance);
  const Matrix4 model = ComposeMatrix(camera.ViewportToWorldPoint({0.5f, 0.5f, distance}),
                                      camera.GetTransform().Rotation(), {height * camera.Aspect(), height, 1});
  Gpu::Draw({&Mesh::Of(Shape::Quad).GetGeometry(), sky->material.Get(), model});
}

void BeginView(const Camera* camera) {
  // Without a camera one unit is one pixel, counted from the bottom left. No colour is given, so
  // the cameras' picture stays beneath.
  if (!camera) {
    const Vector2 size = Screen::Size();
    return Gpu::Begin({nullptr, glm::ortho(0.f, size.x, 0.f, size.y, -kOverlayDepth, kOverlayDepth)}, std::nullopt,
                      true);
  }
  // Relies on `Skybox` and `SolidColor` being the first two values of the enum. `Skybox` clears to
  // the colour as well, for where `DrawSky` draws nothing.
  const bool fills = camera->clearFlags <= Camera::ClearFlags::SolidColor;
  Gpu::Begin(
      {camera->targetTexture.Get(), camera->Projection() * camera->WorldToView(), camera->GetTransform().Position()},
      fills ? std::optional(camera->backgroundColor) : std::nullopt, camera->clearFlags != Camera::ClearFlags::Nothing);
  DrawSky(*camera);
}

}  // namespace

int SortingLayerNamed(std::string_view name) {
  const auto* found = std::ranges::find(kSortingLayers, name);
  if (found == std::end(kSortingLayers)) throw KeyNotFoundError(fmt::format("there is no sorting layer \"{}\"", name));
  return static_cast<int>(found - kSortingLayers);
}

std::string_view NameOfSortingLayer(int layer) {
  if (layer < 0 || layer >= std::ssize(kSortingLayers))
    throw OutOfRangeError(fmt::format("there is no sorting layer {}", layer));
  return kSortingLayers[layer];
}

void Drawable::SetShown(bool show) {
  // `_place` is the index in `shown`, and negative while hidden, so a repeated call changes
  // nothing.
  if (show == (_place >= 0)) return;
  if (!show) {
    shown[std::exchange(_place, -1)] = nullptr;
    ++gaps;
    return;
  }
  // Closing gaps moves the others, so it waits until no view is being drawn and more than half the
  // places are empty. With 10 places and 6 gaps, the remaining 4 are numbered 0 to 3 and the new
  // one gets place 4. The renumbering is essential, as hiding clears the slot that `_place` names.
  if (!drawing && gaps > shown.size() / 2) {
    std::erase(shown, nullptr);
    gaps = 0;
    for (int place = 0; Drawable * drawable : shown) drawable->_place = place++;
  }
  _place = static_cast<int>(shown.size());
  shown.push_back(this);
}

void DrawQueue::Add(const SortKey& key, const DrawItem& item) {
  const auto index = static_cast<uint32_t>(_items.size());
  // Opaque draws need no order, and those under a mask must keep theirs.
  const bool blended = !item.material->GetShader().IsOpaque() || item.stencil != Stencil();
  const float distance = _camera ? (_worldToView * Vector4(key.position, 1)).z : 0;
  // The distance is negated so that ascending order puts the farther item first: -10 comes before
  // -3. Only these small entries are sorted; `_items` stays as submitted, or `index` would point
  // to the wrong item.
  _entries.push_back({blended, key.layer, key.order, blended ? Sortable(-distance) : 0, index});
  _items.push_back(item);
}

void DrawQueue::Collect(const Camera* camera) {
  _camera = camera;
  if (camera) _worldToView = camera->WorldToView();
  _items.clear();
  _entries.clear();
  // The count is taken beforehand, so a drawable shown by another's `Submit` waits for the next
  // view. Walking by index also survives the list growing. Errors are caught for each drawable, so
  // that one failure does not lose the rest.
  for (size_t place = 0, count = shown.size(); place < count; ++place) {
    if (Drawable* drawable = shown[place]) LogErrors([&] { drawable->Submit(*this); });
  }
  std::ranges::sort(_entries);
}

void DrawQueue::DrawView(const Camera* camera) {
  static DrawQueue queue;
  // A nested view would empty the shared queue while it is being walked. The exception leaves
  // `drawing` set, as the outer view is still under way and clears it itself.
  if (std::exchange(drawing, true)) throw InvalidOperationError("a camera cannot render while a view is being drawn");
  LogErrors([&] {
    queue.Collect(camera);
    BeginView(camera);
    for (const Entry& entry : queue._entries) Gpu::Draw(queue._items[entry.index]);
  });
  drawing = false;
}

void DrawQueue::DrawFrame() {
  // Those with a texture go first, so that the others show this frame's picture of it.
  static std::vector<std::tuple<bool, float, size_t, Camera*>> cameras;
  cameras.clear();
  for (Camera* camera : Camera::All()) {
    // False sorts before true, so cameras with a texture lead, and then the lower depth. The
    // running number settles ties in list order, before the pointers would be compared.
    cameras.emplace_back(!camera->targetTexture, Sortable(camera->depth), cameras.size(), camera);
  }
  std::ranges::sort(cameras);

  Gpu::drawCalls = 0;
  // Clears the screen once for the frame, so that a camera that clears no colour does not draw
  // over the last one.
  Gpu::Begin({}, Color(), true);
  for (const auto& entry : cameras) {
    // Asked again here because drawing an earlier view may have switched this camera off since the
    // list was copied.
    if (const Camera* camera = std::get<Camera*>(entry); camera->IsActiveAndEnabled()) DrawView(camera);
  }
  DrawView(nullptr);
}

}  // namespace quorlen
