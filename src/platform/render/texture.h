#pragma once

#include <optional>

#include "platform/engine/asset.h"
#include "platform/render/bitmap.h"
#include "platform/render/gpu_handle.h"

namespace quorlen {

class Sprite;

// A picture that shaders sample, with (0, 0) at its bottom left. A ".png" file loads as one.
class Texture : public Asset {
 public:
  explicit Texture(Bitmap pixels);

  // One white pixel.
  static Texture& White();

  int Width() const { return _width; }
  int Height() const { return _height; }
  Vector2 Size() const { return {_width, _height}; }

  virtual Bitmap ReadPixels();
  // Copies `pixels` in with their corner at (x, y), leaving out what does not fit.
  void WritePixels(const Bitmap& pixels, int x = 0, int y = 0);

  // The sprite that shows all of it; always the same one. A file gets this where it names a PNG for a sprite.
  Ref<Sprite> AsSprite();
  Ref<Object> ConvertTo(const TypeInfo& wanted) override;

 protected:
  // Of a texture whose pixels are on the graphics card alone.
  Texture(int width, int height);

  // Makes it the current texture, and brings the card's copy up to date.
  void Bind();

  GpuHandle _handle{GpuHandle::Kind::Texture};

 private:
  friend class Gpu;
  friend class Sprite;

  int _width, _height;
  std::optional<Bitmap> _pixels;
  int _staleBegin = 0, _staleEnd = 0;  // rows
  Sprite* _sprite = nullptr;           // a `Ref` both ways would keep the two from ever being unloaded
};

// A texture that a camera draws into.
class RenderTexture : public Texture {
 public:
  // With `depthBits` above 0 it has a depth and a stencil buffer.
  RenderTexture(int width, int height, int depthBits);

  Bitmap ReadPixels() override;

 private:
  friend class Gpu;

  void BindAsTarget();

  int _depthBits;
  GpuHandle _framebuffer{GpuHandle::Kind::Framebuffer};
  GpuHandle _depth{GpuHandle::Kind::Renderbuffer};
};

}  // namespace quorlen
