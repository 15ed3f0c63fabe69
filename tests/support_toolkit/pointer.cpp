/*
 * Feeds mouse reports to `Input` and runs the game after each, so that the move, the press and the
 * release fall in separate frames.
 */
#include "support_toolkit/pointer.h"

#include "platform/engine/input.h"

namespace quorlen {

void Mouse::MoveTo(Vector2 point) {
  Input::ReportMouseMove(point);
  _game.Frames();
}

void Mouse::Press(Vector2 point) {
  MoveTo(point);
  Input::ReportMouseButton(0, true);
  _game.Frames();
}

void Mouse::Release() {
  Input::ReportMouseButton(0, false);
  _game.Frames();
}

void Mouse::Click(Vector2 point) {
  Press(point);
  Release();
}

void Mouse::Pull(Vector2 from, Vector2 to, int frames) {
  Press(from);
  // From x 0 to 100 in 4 frames this stops at 25, 50, 75 and 100; `Press` has already covered the
  // start.
  for (int i = 1; i <= frames; ++i) MoveTo(Lerp(from, to, static_cast<float>(i) / frames));
}

void Mouse::Drag(Vector2 from, Vector2 to, int frames) {
  Pull(from, to, frames);
  Release();
}

void Mouse::Wheel(Vector2 point, Vector2 delta) {
  MoveTo(point);
  Input::ReportScroll(delta);
  _game.Frames();
}

}  // namespace quorlen
