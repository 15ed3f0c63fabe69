/*
 * Keeps a picture in memory and brings the graphics card's copy up to date when it is bound.
 * `WritePixels` changes the memory and widens a range of stale rows, which `Bind` uploads and then
 * empties. A render texture has no pixels in memory: cameras draw into its framebuffer, and
 * reading it fetches them from the card.
 */
#include "platform/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/engine/asset_source.h"
#include "platform/reflect/type_info.h"
#include "platform/render/display.h"
#include "platform/render/sprite.h"

namespace quorlen {
namespace {

const AssetFormat kPng(".png", [](std::string bytes, AssetSource&) -> Ref<Object> {
  return Asset::Create<Texture>(Bitmap::FromPng(bytes));
});

}  // namespace

// The sizes are read before the bitmap is moved from, which relies on their being declared ahead
// of `_pixels`. All rows start out stale, so the first bind uploads the whole picture.
Texture::Texture(Bitmap pixels)
    : _width(pixels.Width()), _height(pixels.Height()), _pixels(std::move(pixels)), _staleEnd(_height) {}

Texture::Texture(int width, int height) : _width(width), _height(height) { Bitmap::CheckSize(width, height); }

Texture& Texture::White() {
  static Ref<Texture> white;
  if (!white) white = Create<Texture>(Bitmap(1, 1));
  return *white;
}

Bitmap Texture::ReadPixels() { return *_pixels; }

void Texture::WritePixels(const Bitmap& pixels, int x, int y) {
  if (!_pixels) throw InvalidOperationError("only a camera can draw into a render texture");
  // Placing 4 by 4 pixels at (-1, 8) in a 10 by 10 texture leaves columns 0 to 2 and rows 8 to 9,
  // and copying starts at the source's column 1.
  const int left = std::max(x, 0), right = std::min(x + pixels.Width(), _width);
  const int bottom = std::max(y, 0), top = std::min(y + pixels.Height(), _height);
  if (left >= right || bottom >= top) return;
  for (int row = bottom; row < top; ++row) {
    const Color32* from = pixels.Pixels() + (row - y) * pixels.Width() + (left - x);
    std::copy_n(from, right - left, _pixels->Pixels() + row * _width + left);
  }
  // An empty range must not take part in the minimum: after an upload it is 0 to 0, and a write to
  // rows 8 and 9 would otherwise mark rows 0 to 9. This has to come before `_staleEnd` changes.
  _staleBegin = _staleBegin < _staleEnd ? std::min(_staleBegin, bottom) : bottom;
  _staleEnd = std::max(_staleEnd, top);
}

Ref<Sprite> Texture::AsSprite() {
  if (!_sprite || !_sprite->IsAlive()) {
    _sprite = Create<Sprite>(this).Get();
    _sprite->SetName(Name());
  }
  return _sprite;
}

Ref<Object> Texture::ConvertTo(const TypeInfo& wanted) {
  return &wanted == &TypeInfo::Of<Sprite>() ? AsSprite() : nullptr;
}

void Texture::Bind() {
  // Asked before `Name()` is called, since storage may be set only once for a texture.
  const bool isNew = !_handle.Exists();
  glBindTexture(GL_TEXTURE_2D, _handle.Name());
  if (isNew) {
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (_staleBegin < _staleEnd) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _staleBegin, _width, _staleEnd - _staleBegin, GL_RGBA, GL_UNSIGNED_BYTE,
                    _pixels->Pixels() + _staleBegin * _width);
    _staleBegin = _staleEnd = 0;
  }
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), _depthBits(depthBits) {}

Bitmap RenderTexture::ReadPixels() {
  Bitmap pixels(Width(), Height(), {0, 0, 0, 0});
  // A texture that was not drawn into yet reads as transparent black.
  if (_framebuffer.Exists() && Display::IsOpen()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer.Name());
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.Pixels());
  }
  return pixels;
}

void RenderTexture::BindAsTarget() {
  const bool isNew = !_framebuffer.Exists();
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Name());
  glViewport(0, 0, Width(), Height());
  if (!isNew) return;
  // Gives the texture its storage before it is attached. The framebuffer is bound already, as
  // attaching acts on the bound one.
  Bind();
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _handle.Name(), 0);
  // Any positive number of bits gets the same format, 24 for depth and 8 for stencil.
  if (_depthBits <= 0) return;
  glBindRenderbuffer(GL_RENDERBUFFER, _depth.Name());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth.Name());
}

}  // namespace quorlen
