#pragma once

#include "platform/base/maths.h"

namespace quorlen {

// The size of the picture in pixels. It has one without a display too.
class Screen {
 public:
  static int Width() { return _width; }
  static int Height() { return _height; }
  static Vector2 Size() { return {_width, _height}; }
  // Holds at once, and the window follows. Raises for a side outside 1 to `Bitmap::kMaxSide`.
  static void SetSize(int width, int height);

 private:
  static inline int _width = 1280, _height = 720;
};

}  // namespace quorlen
