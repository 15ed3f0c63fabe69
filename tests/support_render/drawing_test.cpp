/*
 * Fixes the screen size, opens an offscreen display and captures a frame on request, with a
 * matcher and a printer for comparing colours in the result.
 */
#include "support_render/drawing_test.h"

namespace quorlen {

void PrintTo(Color32 color, std::ostream* out) {
  *out << fmt::format("({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

testing::Matcher<Color32> IsColor(int r, int g, int b, int tolerance) {
  // Alpha is left out. The channels are widened to double for `DoubleNear`.
  const auto near = [&](uint8_t Color32::*channel, int wanted) {
    const auto value = [channel](Color32 color) -> double { return color.*channel; };
    return testing::ResultOf(value, testing::DoubleNear(wanted, tolerance));
  };
  return testing::AllOf(near(&Color32::r, r), near(&Color32::g, g), near(&Color32::b, b));
}

DrawingTest::DrawingTest(int width, int height) {
  Screen::SetSize(width, height);
  Display::Open(true);
}

Bitmap DrawingTest::Draw() {
  Frames();
  return Display::Capture();
}

}  // namespace quorlen
