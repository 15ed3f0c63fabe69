#pragma once

#include "platform/toolkit/image.h"
#include "platform/toolkit/mask.h"

namespace quorlen {

// Cuts the image on its object by the alpha of a texture, which is stretched over whatever sprite that shows.
class UIMask final : public Behaviour {
 public:
  void SetColor(Color col) { _material->SetMainColor(col); }
  void SetColorGray() { SetColor({0.5f, 0.5f, 0.5f, 1}); }

  Ref<Texture> maskTex;

 private:
  void Created() override;
  void Update() override;
  void Destroyed() override;

  Ref<Image> _image;
  Ref<Material> _material;
  Ref<Sprite> _nowSprite;  // whose coordinates the material has
};

// A mask that also clips the particles and meshes below it, to where its rectangle was at the last refresh.
class UIShaderMask final : public Mask {
 public:
  // Refreshes, as a change of its size does.
  void OnLoadItem();

  bool includeParticle = false;
  bool includeMeshRender = false;
  bool includeImage = false;  // the renderers on the objects of images

 private:
  void RectChanged() override;
};

// Clips the images that are below it at its wake-up by the alpha of the image on its own object.
class MaskAlphaClip final : public Behaviour {
 private:
  void Created() override;
  void LateUpdate() override { FollowImage(); }
  void FollowImage();

  Ref<Image> _image;
  Ref<Material> _material;
};

}  // namespace quorlen
