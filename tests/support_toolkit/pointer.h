#pragma once

#include "platform/base/maths.h"
#include "support/game.h"

namespace quorlen {

// The mouse's left button, worked as the window would report it. Points are screen pixels. Each step runs its frames.
class Mouse {
 public:
  explicit Mouse(Game& game) : _game(game) {}

  void MoveTo(Vector2 point);
  void Press(Vector2 point);
  void Release();
  void Click(Vector2 point);
  // Moves with the button down, in `frames` even steps, and keeps it down.
  void Pull(Vector2 from, Vector2 to, int frames = 4);
  // The same, and lets go while still moving.
  void Drag(Vector2 from, Vector2 to, int frames = 4);
  void Wheel(Vector2 point, Vector2 delta);

 private:
  Game& _game;
};

}  // namespace quorlen
