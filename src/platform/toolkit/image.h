#pragma once

#include "platform/render/sprite.h"
#include "platform/toolkit/graphic.h"
#include "platform/toolkit/layout.h"

namespace quorlen {

// Shows a sprite, a pixel to a unit, or a plain colour without one. While a sprite waits for its atlas it shows
// nothing.
class Image : public Graphic, public ILayoutElement {
 public:
  // `Sliced` keeps the sprite's borders at their size.
  enum class Kind { Simple, Sliced };

  Ref<Sprite> GetSprite() const { return _sprite; }
  void SetSprite(Ref<Sprite> sprite) { SetContent(_sprite, sprite); }
  // The sprite that it shows: the override if one is set.
  Ref<Sprite> OverrideSprite() const { return _override ? _override : _sprite; }
  void SetOverrideSprite(Ref<Sprite> sprite) { SetContent(_override, sprite); }
  Kind GetKind() const { return _kind; }
  void SetKind(Kind kind) { SetContent(_kind, kind); }

  // Gives its rectangle the sprite's size.
  void SetNativeSize();

  Ref<Texture> MainTexture() const override;
  LayoutSizes Measure(int axis) override;

 protected:
  void Populate(Geometry& mesh) override;

 private:
  Ref<Sprite> _sprite, _override;
  Kind _kind = Kind::Simple;
  Subscription _atlasWait;
};

// Shows a texture.
class RawImage final : public Graphic {
 public:
  Ref<Texture> MainTexture() const override { return _shown; }
  void SetTexture(Ref<Texture> texture) { SetLook(_shown, texture); }
  Rect UvRect() const { return _uv; }
  void SetUvRect(Rect uv) { SetLook(_uv, uv); }

 private:
  void Populate(Geometry& mesh) override { mesh.AddRect(GetRectTransform().GetRect(), _uv, Color32::From(GetColor())); }

  Ref<Texture> _shown;
  Rect _uv{0, 0, 1, 1};
};

}  // namespace quorlen
