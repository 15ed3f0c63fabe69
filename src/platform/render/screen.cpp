/*
 * Checks both sides before storing either, so a refused size changes nothing.
 */
#include "platform/render/screen.h"

#include "platform/render/bitmap.h"

namespace quorlen {

void Screen::SetSize(int width, int height) {
  Bitmap::CheckSize(width, height);
  _width = width;
  _height = height;
}

}  // namespace quorlen
