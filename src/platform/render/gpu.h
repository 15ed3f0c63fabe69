#pragma once

#include "platform/render/draw_queue.h"

namespace quorlen {

// The calls that draw, for this folder alone. They need an open display.
class Gpu {
 public:
  struct View {
    RenderTexture* target;  // null for the screen
    Matrix4 worldToClip;
    Vector3 eye;
  };

  // The screen's picture, which the window is given a copy of. It outlasts the frame, so it can be captured later.
  static RenderTexture& ScreenTarget();
  // Null before the first frame.
  static RenderTexture* LastScreenTarget();
  static void CopyScreenToWindow(int width, int height);

  // The stencil is always cleared.
  static void Begin(const View& view, std::optional<Color> clearTo, bool clearDepth);
  static void Draw(const DrawItem& item);
  static inline int drawCalls = 0;

 private:
  struct Program;

  static const Program& ProgramOf(const Shader& shader);
  static void SetProperties(const Program& program, const DrawItem& item);
  static void Bind(Geometry& geometry);
};

}  // namespace quorlen
