#pragma once

#include <ostream>

#include "platform/render/display.h"
#include "platform/render/screen.h"
#include "support/game_test.h"

namespace quorlen {

void PrintTo(Color32 color, std::ostream* out);

// Matches a colour whose red, green and blue are each near these.
testing::Matcher<Color32> IsColor(int r, int g, int b, int tolerance = 3);

// A test in a running game that draws offscreen.
class DrawingTest : public GameTest {
 protected:
  explicit DrawingTest(int width = 200, int height = 100);

  // Runs a frame and gives its picture.
  Bitmap Draw();
};

}  // namespace quorlen
