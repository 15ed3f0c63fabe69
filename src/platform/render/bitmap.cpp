/*
 * Converts between PNG data and pixels in memory, and checks sizes and coordinates on the way. PNG
 * stores the top row first and a bitmap the bottom row first, so both reading and writing turn the
 * picture over. Each failure is raised as an exception, and a picture is returned only when it is
 * whole.
 */
#include "platform/render/bitmap.h"

#include <fmt/core.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/base/errors.h"

namespace quorlen {

void Bitmap::CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    throw OutOfRangeError(fmt::format("{} by {} pixels: each side must be from 1 to {}", width, height, kMaxSide));
  }
}

Bitmap::Bitmap(int width, int height, Color32 fill) : _width(width), _height(height) {
  // Checked before any memory is taken. The limit also keeps `width * height` within an int: 8192
  // * 8192 is 67,108,864.
  CheckSize(width, height);
  _pixels.assign(width * height, fill);
}

Bitmap Bitmap::FromPng(std::string_view bytes) {
  // The decoder knows other formats too, and none of them is let in.
  if (!bytes.starts_with("\x89PNG\r\n\x1A\n") || bytes.size() > INT_MAX) throw FormatError("it is not a PNG image");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0;
  // The header alone gives the size, so an oversized picture is refused before its pixels are
  // decoded. If the header cannot be read, the decoder is left to fail and the null check raises.
  if (stbi_info_from_memory(data, length, &width, &height, nullptr)) CheckSize(width, height);
  // The decoder allocates the rows, and the pointer frees them even when making the bitmap throws.
  // Asking for four channels makes each pixel match `Color32`, whatever the file holds.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rows(
      stbi_load_from_memory(data, length, &width, &height, nullptr, sizeof(Color32)), stbi_image_free);
  if (!rows) throw FormatError("the PNG image is damaged");

  Bitmap bitmap(width, height);
  const size_t stride = width * sizeof(Color32);
  // Row y comes from row height - 1 - y of the decoded data: with three rows, row 0 takes row 2.
  // `Pixels()` counts in pixels, but `rows` counts in bytes, hence the stride on one side only.
  for (int y = 0; y < height; ++y) {
    std::memcpy(bitmap.Pixels() + y * width, rows.get() + (height - 1 - y) * stride, stride);
  }
  return bitmap;
}

std::string Bitmap::ToPng() const {
  std::string png;
  // Called with each piece of the output; `text` is the string passed as `&png`.
  const auto append = [](void* text, void* data, int size) {
    static_cast<std::string*>(text)->append(static_cast<char*>(data), size);
  };
  const int stride = _width * static_cast<int>(sizeof(Color32));
  // Starts at the top row, the last in memory, and steps back by a negative stride, so nothing is
  // copied to turn the picture over.
  if (!stbi_write_png_to_func(append, &png, _width, _height, 4, Pixels() + (_height - 1) * _width, -stride)) {
    throw IoError("cannot encode the PNG image");
  }
  return png;
}

Color32 Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) {
    throw OutOfRangeError(fmt::format("there is no pixel ({}, {})", x, y));
  }
  return _pixels[y * _width + x];
}

}  // namespace quorlen
