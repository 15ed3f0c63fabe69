/*
 * Builds small canvases from JSON components, changes them through Lua or C++, and compares pixels
 * of the next rendered picture, or its number of draw calls, with what should be visible. Later
 * siblings cover earlier ones unless a canvas overrides its sorting, and the expected colours rest
 * on that.
 */
#include <set>

#include "platform/toolkit/image.h"
#include "platform/toolkit/text.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

using Drawing = CanvasTest;

TEST_F(Drawing, OrderTintAndMovesShowInTheNextFrame) {
  Add("Sorted", {0, 0, 50, 50},
      R"("Image": {"color": "#0000FF"}, "Canvas": {"overrideSorting": true, "sortingOrder": 1})");
  Add("Red", {0, 0, 100, 100}, R"("Image": {"color": "#FF0000"})");
  Add("Green", {0, 0, 100, 100}, R"("Image": {"color": "#00FF00"})");
  // Steps build on each other, so their order matters. The corner pixel lies inside Sorted's 50
  // units and the other outside. Moving Red to 110 uncovers the corner but still covers (75, 75),
  // and an alpha of 0.2 dims 255 to 51 over black.
  const struct {
    const char* change;
    Color32 corner, rest;
  } steps[] = {
      {"", kBlue, kGreen},
      {R"(find("Red", "Image").transform:SetAsLastSibling())", kBlue, kRed},
      {R"(find("Sorted", "Canvas").overrideSorting = false)", kRed, kRed},
      {R"(find("Red", "Image").transform.anchoredPosition = {x = 110, y = 110})", kGreen, kRed},
      {R"(find("Green", "Image").enabled = false)", kBlue, kRed},
      {R"(find("Red", "Image").color = Client.Color(0, 1, 0, 1))", kBlue, kGreen},
      {R"(find("Sorted", "Canvas").overrideSorting = true; canvas:AddComponent(Client.CanvasGroup).alpha = 0.2)",
       {0, 0, 51},
       {0, 51, 0}},
      {R"(canvas:GetComponent(Client.Canvas).enabled = false)", kBlack, kBlack},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    Lua(step.change);
    const Bitmap picture = Picture();
    EXPECT_EQ(picture.At(25, 25), step.corner);
    EXPECT_EQ(picture.At(75, 75), step.rest);
  }
}

TEST_F(Drawing, ASlicedSpriteAppearsWhenItsAtlasComesAndMasksCutByShape) {
  // A red frame, two pixels wide, around a hole.
  Bitmap frame(8, 8, kRed);
  // Clears columns and rows 2 to 5, leaving a red edge two pixels wide.
  for (int y = 2; y < 6; ++y) std::fill_n(frame.Pixels() + y * 8 + 2, 4, Color32{0, 0, 0, 0});
  WriteAsset("Assets/ui.png", frame.ToPng());
  WriteAsset("Assets/ui.spriteatlas",
             R"({"texture": "Assets/ui.png", "sprites": {"frame": {"border": [3, 3, 3, 3]}}})");
  SpriteAtlas::Reply reply;
  // Keeps the reply instead of answering, so that the first picture shows the state before the
  // atlas arrives.
  const Subscription asked =
      SpriteAtlas::OnRequested().Subscribe([&](const std::string&, const auto& r) { reply = r; });
  Add("Frame", {0, 0, 100, 100}, R"("Image": {"sprite": {"atlas": "ui", "name": "frame"}, "type": "Sliced"})");
  EXPECT_EQ(Picture().At(1, 50), kBlack);
  reply(Ref(Lua(R"(return Client.AssetHelper.LoadAsset("Assets/ui.spriteatlas"))").IfObject<SpriteAtlas>()));
  // Slicing keeps the three-pixel border at its own size, so red ends at x = 2. Plain stretching
  // to 100 would widen it to 25 and turn x = 5 red.
  EXPECT_EQ(Picture().At(1, 50), kRed);
  EXPECT_EQ(Picture().At(5, 50), kBlack);

  Lua(R"(find("Frame", "Image").gameObject:AddComponent(Client.Mask))");
  Add("Half", {0, 0, 200, 50}, R"("Mask": {})", "Frame");
  Add("Fill", {0, 0, 200, 200}, R"("Image": {"color": "#00FF00"})", "Frame/Half");
  Add("After", {40, 70, 20, 20}, R"("Image": {"color": "#0000FF"})");
  const Bitmap picture = Picture();
  // Frame masks by its drawn shape and Half, which has no image, by its rectangle; a pixel of Fill
  // must pass both. So (50, 25) is lost in the hole, (1, 75) lies below Half, and After, a
  // sibling, is not masked.
  const std::tuple<int, int, Color32> pixels[] = {
      {1, 25, kGreen}, {1, 75, kRed}, {50, 25, kBlack}, {150, 25, kBlack}, {50, 80, kBlue}};
  for (const auto& [x, y, color] : pixels) EXPECT_EQ(picture.At(x, y), color) << x << ", " << y;
}

TEST_F(Drawing, EachEditionHasItsOwnGlyphsInTheTagsColour) {
  Text& label = *Add("Label", {0, 0, 64, 64}, R"("Text": {"fontSize": 40})").GetComponent<Text>();
  std::set<std::string> shapes;
  // The last has no glyph in any font, so a missing one would look like it.
  const char* characters[] = {"新", "版", "ệ", "ê", "ữ", "한", "글", "\U0010FFFD"};
  for (const char* character : characters) {
    label.SetText(fmt::format("<color=#00FF00>{}</color>", character));
    const Bitmap picture = Picture();
    std::string shape;
    for (int i = 0; i < 64 * 64; ++i) shape += picture.At(i % 64, i / 64) == kGreen ? '#' : ' ';
    if (character != characters[7]) {
      EXPECT_GT(std::ranges::count(shape, '#'), 50) << character;
    }
    shapes.insert(shape);
  }
  // A character drawn with another's glyph, or as the missing one, would repeat a shape and make
  // the set smaller.
  EXPECT_EQ(shapes.size(), std::size(characters));
}

TEST_F(Drawing, GraphicsShareADrawCallUnlessOneLiesBetweenThem) {
  // Cells and labels alternate but do not overlap from one column to the next, so the images can
  // share one call and the texts another.
  for (int i = 0; i < 5; ++i) {
    Add("Cell", {i * 100.f, 0, 90, 90}, R"("Image": {})");
    Add("Label", {i * 100.f, 0, 90, 90}, R"("Text": {"text": "新", "color": "#FF0000"})");
  }
  Picture();
  EXPECT_EQ(Display::DrawCalls(), 2);
  // Cover is an image lying over the first label. Joining the earlier images' call would put it
  // beneath the text, and red could show in the row checked below.
  Add("Cover", {0, 0, 90, 90}, R"("Image": {"color": "#0000FF"})");
  const Bitmap picture = Picture();
  for (int x = 0; x < 30; ++x) ASSERT_EQ(picture.At(x, 72), kBlue);
}

}  // namespace
}  // namespace quorlen
