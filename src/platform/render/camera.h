#pragma once

#include <vector>

#include "platform/base/bounds.h"
#include "platform/engine/behaviour.h"
#include "platform/render/material.h"

namespace quorlen {

// Draws what lies ahead of its object, over the whole screen or into a texture. Cameras draw in order of depth.
class Camera : public Behaviour {
 public:
  // `Skybox` is the colour where the object has no skybox with a material.
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  // The first running camera whose object has the tag "MainCamera"; none when there is none.
  static Ref<Camera> Main();
  // The running cameras.
  static const std::vector<Camera*>& All();

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const { return static_cast<float>(PixelWidth()) / PixelHeight(); }
  // The object's scale plays no part.
  Matrix4 WorldToView() const;
  Matrix4 Projection() const;
  // Half the height of what it sees at that distance, in world units.
  float HalfHeightAt(float distance) const;
  bool Sees(int layer) const { return cullingMask >> layer & 1; }

  // Screen points are pixels and viewport points go from 0 to 1, both from the bottom left. Their z is the distance
  // ahead of the camera in world units.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const { return screen / Vector3(PixelWidth(), PixelHeight(), 1); }
  Vector3 ViewportToScreenPoint(Vector3 viewport) const { return viewport * Vector3(PixelWidth(), PixelHeight(), 1); }
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  // Starts on the near plane.
  Ray ScreenPointToRay(Vector2 screen) const;

  // Draws now, enabled or not.
  void Render();

  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height
  float fieldOfView = 60;      // vertical
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0, 0, 0, 1};
  int cullingMask = -1;  // a bit for each object layer
  Ref<RenderTexture> targetTexture;

 protected:
  void Enabled() override;
  void Disabled() override;
};

// The sky behind what the camera of its object draws.
class Skybox : public Behaviour {
 public:
  Ref<Material> material;
};

}  // namespace quorlen
