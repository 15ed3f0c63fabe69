#pragma once

#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_queue.h"
#include "platform/toolkit/ui_behaviour.h"

namespace quorlen {

class CanvasContents;

// Draws the graphics on and below its object, in hierarchy order. The outermost canvas, the root, covers the screen
// and says how all are shown. A nested one is drawn in its place, unless it overrides sorting.
class Canvas final : public UIBehaviour {
 public:
  // Camera space without a camera is an overlay.
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  Canvas();

  // The nearest on or above an object, enabled or not; null when there is none.
  static Canvas* Of(const Transform& transform);
  Canvas& Root();
  bool IsRoot() const { return !GetTransform().Parent() || !Of(*GetTransform().Parent()); }
  // Itself, or the canvas in whose order it is drawn.
  Canvas& Sorting();
  // The root's camera; null for an overlay.
  Camera* EventCamera();
  // Pixels per unit, as the root's scaler says.
  float ScaleFactor() { return Root()._scaleFactor; }

  std::string SortingLayerName() const { return std::string(NameOfSortingLayer(sortingLayer)); }
  void SetSortingLayerName(std::string_view name) { sortingLayer = SortingLayerNamed(name); }
  bool OverridesSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool overrides);

  // Does now what otherwise follows `LateUpdate`: fits the roots to the screen, and rebuilds layouts and meshes.
  static void ForceUpdateCanvases();

  // Something that the nearest canvas draws has come, gone or changed places. The second also tells those below.
  static void MarkContentsChanged(const Transform& transform);
  static void MarkBranchChanged(const Transform& transform);

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  int sortingLayer = 0;
  int sortingOrder = 0;

 private:
  friend class CanvasScaler;
  friend class Graphic;
  friend class GraphicRaycaster;
  friend class Mask;
  class Painter;

  ~Canvas() override;
  void Enabled() override;
  void Disabled() override;
  void Destroyed() override { Regroup(); }
  void ParentChanged() override { Regroup(); }

  void Regroup();
  void FitToScreen();
  bool IsShown() const;
  int Index() const;

  bool _overrideSorting = false;
  float _scaleFactor = 1;
  std::unique_ptr<CanvasContents> _contents;
};

// Scales the root canvas on its object, so that a UI that was laid out for one screen size suits any.
class CanvasScaler final : public UIBehaviour {
 public:
  // `Expand` makes the canvas no smaller than the reference on either axis, and `Shrink` no larger.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  float FactorFor(Vector2 screenSize) const;

  Vector2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0 follows the width and 1 the height

 private:
  void Enabled() override;
};

}  // namespace quorlen
