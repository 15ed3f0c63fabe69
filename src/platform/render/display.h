#pragma once

#include <string>

#include "platform/render/bitmap.h"

namespace quorlen {

// The window: it feeds `Input` and shows each frame. Until it is opened nothing is drawn, and everything else works.
class Display {
 public:
  // Call once, after `Engine::Start`; it closes with the engine. Draws offscreen when asked to or where there is no
  // desktop. Raises when OpenGL ES 3.0 is not to be had.
  static void Open(bool offscreen = false);
  static bool IsOpen();

  static const std::string& Title();
  static void SetTitle(std::string title);
  // The window's id on the X server, or else a number of the program's own. 0 without a display.
  static int64_t WindowHandle();
  // Waits until the player has closed the box. False when there is no desktop to show it on.
  static bool ShowMessage(const std::string& caption, const std::string& text);

  // The frame drawn last, opaque. Black without a display.
  static Bitmap Capture();
  // Of the frame drawn last.
  static int DrawCalls();
};

}  // namespace quorlen
