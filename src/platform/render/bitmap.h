#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/maths.h"

namespace quorlen {

// A colour of eight bits a channel.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  static Color32 From(Color color) {
    const auto channel = [](float value) { return static_cast<uint8_t>(Clamp01(value) * 255 + 0.5f); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  }
  Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color32&) const = default;
};

// Pixels in memory, the bottom row first.
class Bitmap {
 public:
  static constexpr int kMaxSide = 8192;

  // Raises for a side outside 1 to `kMaxSide`.
  static void CheckSize(int width, int height);
  Bitmap(int width, int height, Color32 fill = {});

  // Raises a format error for anything but a sound PNG.
  static Bitmap FromPng(std::string_view bytes);
  std::string ToPng() const;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Raises outside the picture.
  Color32 At(int x, int y) const;
  Color32* Pixels() { return _pixels.data(); }
  const Color32* Pixels() const { return _pixels.data(); }

 private:
  int _width, _height;
  std::vector<Color32> _pixels;
};

}  // namespace quorlen
