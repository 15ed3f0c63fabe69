#pragma once

#include <vector>

#include "platform/toolkit/graphic.h"

namespace quorlen {

// Outlines a text or an image with four shifted copies of it, coloured by a vertical gradient.
class OutLineGradient final : public MeshEffect {
 public:
  void ModifyMesh(Geometry& mesh) override;

  std::vector<Color> BottomToTopColor;
  bool followAlpha = false;  // keep each vertex's own alpha
  Vector2 EffectDistance{0};

 private:
  Color ColorAt(float height) const;
};

// Swings the first two stops of a gradient: the first between colours 0 and 1, the second between 2 and 3.
class UpdateGradientColor final : public Behaviour {
 public:
  Ref<OutLineGradient> outLineGradient;
  float tweenTime = 0;  // seconds for one way
  std::vector<Color> updateColors;

 private:
  void FixedUpdate() override;
};

}  // namespace quorlen
