#pragma once

#include <vector>

#include "platform/base/maths.h"

namespace quorlen {

// Letters and digits have the values of their lower-case ASCII characters.
enum class Key { Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, Up = 128, Down, Right, Left };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// This frame's keyboard, mouse and touches. Positions are pixels from the bottom left.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // 0 is the left button, 1 the right and 2 the middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();

  // A lifted finger is listed for one more frame, as `Ended`.
  static const std::vector<Touch>& Touches();

  // What the window reports. It shows from the next frame on, in order, and a press always lasts at least a frame.
  static void ReportKey(Key key, bool down);
  static void ReportMouseButton(int button, bool down);
  static void ReportMouseMove(Vector2 position);
  static void ReportScroll(Vector2 delta);
  static void ReportTouch(int fingerId, Vector2 position, bool down);

 private:
  friend class Engine;

  static void BeginFrame();
};

}  // namespace quorlen
