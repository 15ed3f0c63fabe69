/*
 * Masks UI content through material properties whose names must match those in the shaders. UIMask
 * fades its own image by a mask texture, UIShaderMask sends its world rectangle to renderers below
 * it, and MaskAlphaClip gives the images below it one shared material that clips and fades them by
 * its own image.
 */
#include "ui/widgets/masks.h"

#include "platform/particles/particle_system.h"

namespace quorlen {
namespace {

const Shader kSpriteMask({"UI/SpriteMask", R"(
uniform sampler2D _MaskTex;
vec4 Shade() { return BaseColor() * vec4(1.0, 1.0, 1.0, texture(_MaskTex, SpriteUv()).a); })"});

// The sprite that the "_SpriteUV" values pick out of "_Mask" covers the world rectangle.
const Shader kAlphaClip({"UI/AlphaClip", R"(
uniform sampler2D _Mask;
vec4 Shade() {
  ClipToWorldRect();
  vec2 across = (vWorld.xy - vec2(_MinX, _MinY)) / vec2(_MaxX - _MinX, _MaxY - _MinY);
  vec2 uv = vec2(_SpriteUV_X, _SpriteUV_Y) + across * vec2(_SpriteUV_Width, _SpriteUV_Height);
  return BaseColor() * vec4(1.0, 1.0, 1.0, textureLod(_Mask, uv, 0.0).a);
})"});

// Takes the bottom left and top right corners as the extremes, which holds for a rectangle that is
// not rotated.
void SendWorldRect(const RectTransform& rect, Material& material) {
  const std::array<Vector3, 4> corners = rect.WorldCorners();
  material.SetFloat("_MinX", corners[0].x);
  material.SetFloat("_MinY", corners[0].y);
  material.SetFloat("_MaxX", corners[2].x);
  material.SetFloat("_MaxY", corners[2].y);
}

Ref<Image> RequireImage(const Component& component) {
  const Ref<Image> image = component.GetComponent<Image>();
  if (!image) throw InvalidOperationError(fmt::format("the mask on \"{}\" needs an image", component.Name()));
  return image;
}

}  // namespace

void UIMask::Created() {
  _image = RequireImage(*this);
  _material = Asset::Create<Material>(kSpriteMask.Name());
  _material->SetTexture("_MaskTex", maskTex);
  _image->SetMaterial(_material);
}

// The mask texture is sent on each pass, so a replaced `maskTex` shows up, while the sprite's
// coordinates are sent only when the sprite changes.
void UIMask::Update() {
  if (!maskTex || !_image || !_material || !_image->GetSprite()) return;
  _material->SetTexture("_MaskTex", maskTex);
  const Ref<Sprite> shown = _image->OverrideSprite();
  // A sprite without a texture is not remembered, so it is tried again next time.
  if (shown == _nowSprite || !shown->GetTexture()) return;
  _nowSprite = shown;
  _material->SetSpriteUv(shown->Uv());
}

void UIMask::Destroyed() {
  // The material was created by this component, which therefore has to destroy it.
  if (_material) _material->DestroyImmediate();
}

// Covers only the renderers present at the call, so it has to run again after children are added.
void UIShaderMask::OnLoadItem() {
  Owner().ForEachComponentInChildren<Renderer>(true, [&](Renderer& renderer) {
    if ((includeParticle && dynamic_cast<ParticleSystem*>(&renderer)) ||
        (includeMeshRender && dynamic_cast<MeshRenderer*>(&renderer)) ||
        (includeImage && renderer.GetComponent<Image>())) {
      SendWorldRect(GetRectTransform(), *renderer.OwnMaterial());
    }
  });
}

void UIShaderMask::RectChanged() {
  Mask::RectChanged();
  OnLoadItem();
}

void MaskAlphaClip::Created() {
  _image = RequireImage(*this);
  _material = Asset::Create<Material>(kAlphaClip.Name());
  FollowImage();
  Owner().ForEachComponentInChildren<Image>(false, [&](Image& image) {
    // The component's own image is skipped, so it keeps its material and is not faded by itself.
    if (&image != _image.Get()) image.SetMaterial(_material);
  });
}

void MaskAlphaClip::FollowImage() {
  if (!_image || !_material) return;
  const Ref<Texture> texture = _image->MainTexture();
  _material->SetTexture("_Mask", texture);
  if (texture) _material->SetSpriteUv(_image->OverrideSprite()->Uv());
  SendWorldRect(_image->GetRectTransform(), *_material);
}

}  // namespace quorlen
