#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/editing.h"
#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/render/sprite.h"

namespace quorlen {

// Draws its object for each camera that sees the object's layer.
class Renderer : public Behaviour, private Drawable {
 public:
  // As they were given: changing one changes it for all of its users. With none, it draws with a default.
  const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
  Ref<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
  void SetSharedMaterial(Ref<Material> material);

  // Copies of its own, made on first use, which take the shared ones' place and end with it. There is at least one.
  std::vector<Ref<Material>> OwnMaterials();
  Ref<Material> OwnMaterial() { return OwnMaterials().front(); }

  // In the world.
  virtual Bounds GetBounds() { return {GetTransform().Position()}; }

  std::string SortingLayerName() const { return std::string(NameOfSortingLayer(sortingLayer)); }
  void SetSortingLayerName(std::string_view name) { sortingLayer = SortingLayerNamed(name); }

  int sortingLayer = 0;
  int sortingOrder = 0;

 protected:
  explicit Renderer(std::string_view defaultShader) : _defaultShader(defaultShader) {}
  ~Renderer() override;

  // Passes what it shows to `Enqueue`.
  virtual void Draw(DrawQueue& queue, const Camera& camera) = 0;
  // Adds the item once for each material, at this renderer's place in the order.
  void Enqueue(DrawQueue& queue, DrawItem item);

  void Enabled() override { SetShown(true); }
  void Disabled() override { SetShown(false); }

 private:
  void Submit(DrawQueue& queue) final;

  std::string_view _defaultShader;
  std::vector<Ref<Material>> _materials;
  std::vector<Ref<Material>> _copies;
};

// Draws a built-in shape, lit unless its material says otherwise.
class MeshRenderer : public Renderer, public RunsWhileEditing {
 public:
  MeshRenderer() : Renderer("Lit") {}

  Bounds GetBounds() override;

  Shape shape = Shape::Cube;
  Color color = kWhite;  // multiplies the material's

 private:
  void Draw(DrawQueue& queue, const Camera& camera) override;
};

// Draws a sprite in its object's x-y plane, with the sprite's pivot at the origin.
class SpriteRenderer : public Renderer, public RunsWhileEditing {
 public:
  SpriteRenderer() : Renderer("Sprites/Default") {}

  Bounds GetBounds() override;

  Ref<Sprite> sprite;
  Color color = kWhite;

 private:
  void Draw(DrawQueue& queue, const Camera& camera) override;
  Rect LocalRect() const;

  Geometry _quad;
  Rect _drawnRect, _drawnUv;
};

// Draws a band through points, turned to the camera.
class LineRenderer : public Renderer, public RunsWhileEditing {
 public:
  static constexpr int kMaxPositions = 1 << 16;

  LineRenderer() : Renderer("Sprites/Default") {}

  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  // Both raise for an index that it does not have.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  Bounds GetBounds() override;

  std::vector<Vector3> positions{Vector3(0), Vector3(0, 0, 1)};
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = kWhite, endColor = kWhite;

 private:
  void Draw(DrawQueue& queue, const Camera& camera) override;
  Vector3 WorldPoint(size_t index) const;

  Geometry _band;
};

}  // namespace quorlen
