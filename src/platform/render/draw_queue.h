#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace quorlen {

class Camera;
class DrawQueue;

// How a draw takes part in nested masks. `depth` is the number of masks around it, and it touches only the pixels that
// are inside all of them.
struct Stencil {
  // `Push` makes its visible pixels one mask deeper. `Pop`, with that greater depth, takes them back.
  enum class Op : uint8_t { Keep, Push, Pop };

  uint8_t depth = 0;
  Op op = Op::Keep;
  bool writesColor = true;

  bool operator==(const Stencil&) const = default;
};

// One draw call. What it points at must last until the view has been drawn.
struct DrawItem {
  static constexpr uint32_t kAllIndices = UINT32_MAX;

  Geometry* geometry = nullptr;
  const Material* material = nullptr;
  // To the world; in the overlay, to screen pixels.
  Matrix4 model{1};
  // In place of the material's "_MainTex".
  Texture* texture = nullptr;
  // Multiplies the vertex colours.
  Color tint = kWhite;
  uint32_t firstIndex = 0;
  uint32_t indexCount = kAllIndices;
  // In the geometry's own space. Nothing is drawn outside the screen rectangle around it.
  std::optional<Rect> clip;
  Stencil stencil;
};

// The sorting layers are "Default" (0) and "UI" (1). Both raise for any other.
int SortingLayerNamed(std::string_view name);
std::string_view NameOfSortingLayer(int layer);

// Where blended draws go among each other: by layer, then by order, then from far to near, then as they were added.
struct SortKey {
  int layer = 0;
  int order = 0;
  Vector3 position{0};  // in the world
};

// Something that draws: a renderer or a canvas.
class Drawable {
 public:
  Drawable() = default;
  Drawable(const Drawable&) = delete;

  // While it is shown, it is asked once for each camera and once for the overlay, every frame. Never without a display.
  void SetShown(bool shown);

 protected:
  ~Drawable() { SetShown(false); }

 private:
  friend class DrawQueue;

  // Adds what it shows in the queue's view. An error that leaves it is logged.
  virtual void Submit(DrawQueue& queue) = 0;

  int _place = -1;
};

// The draws of one view: a camera's, or the overlay's, which is drawn over every camera in screen pixels.
class DrawQueue {
 public:
  // Null for the overlay.
  const Camera* GetCamera() const { return _camera; }
  // Draws that are added one after another with one key stay together, in that order.
  void Add(const SortKey& key, const DrawItem& item);

 private:
  friend class Camera;
  friend class Display;

  struct Entry {
    bool blended;
    int layer, order;
    float nearness;
    uint32_t index;

    auto operator<=>(const Entry&) const = default;
  };

  static void DrawFrame();
  static void DrawView(const Camera* camera);
  void Collect(const Camera* camera);

  const Camera* _camera = nullptr;
  Matrix4 _worldToView{1};
  std::vector<DrawItem> _items;
  std::vector<Entry> _entries;
};

}  // namespace quorlen
