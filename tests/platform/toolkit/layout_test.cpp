/*
 * Checks where rectangles, layout groups and text end up on a canvas that starts at 800 by 600.
 * Objects are built from JSON, and the tests compare screen rectangles, character boxes and font
 * sizes with values worked out by hand. Rectangles that a group or scaler arranges are read only
 * after `Frames()`, while text is queried straight after each change.
 */
#include "platform/toolkit/layout_groups.h"
#include "platform/toolkit/text.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

using Layouts = CanvasTest;

TEST_F(Layouts, RectanglesFollowTheirAnchorsAndTheScreen) {
  // The bar hangs from the top edge. Its width is 800 - 30 = 770, and its top left corner is at x
  // 10 and y 600 - 20 = 580, so a height of 50 puts the bottom at 530.
  Spawn(R"({"name": "Bar", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1],
                                                            "anchoredPosition": [10, -20], "sizeDelta": [-30, 50]}}})",
        &canvas->GetTransform());
  EXPECT_EQ(OnScreen("Bar(Clone)"), (Rect{10, 530, 770, 50}));
  // This puts the pivot exactly on the anchor, so the offset becomes zero. The scaling cases below
  // count on that: their y has no offset term.
  Get<RectTransform>("Bar(Clone)").SetPosition({0, 600, 0});
  EXPECT_EQ(Get<RectTransform>("Bar(Clone)").AnchoredPosition(), Vector2(0));

  CanvasScaler& scaler = *canvas->AddComponent<CanvasScaler>();
  scaler.referenceResolution = {800, 600};
  Screen::SetSize(3200, 600);
  using enum CanvasScaler::ScreenMatchMode;
  // The screen is 4 times the reference width and once its height. Expand takes the smaller ratio,
  // Shrink the larger, and a match of 0.5 their geometric mean, sqrt(4 * 1) = 2.
  for (const auto& [mode, scale] : {std::pair(Expand, 1.f), {Shrink, 4}, {MatchWidthOrHeight, 2}}) {
    scaler.screenMatchMode = mode;
    scaler.matchWidthOrHeight = 0.5;
    Frames();
    EXPECT_EQ(OnScreen("Bar(Clone)"), (Rect{0, 600 - 50 * scale, 3200 - 30 * scale, 50 * scale}));
  }
}

TEST_F(Layouts, ARowSharesOutItsRoom) {
  Add("Row", {0, 0, 0, 100},
      R"("HorizontalLayoutGroup": {"spacing": 10, "padding": [5, 0, 5, 0], "childAlignment": "LowerRight"})");
  Add("A", {}, R"("LayoutElement": {"minWidth": 20, "preferredWidth": 60, "preferredHeight": 30})", "Row");
  // If this child were counted, its minimum of 500 would overflow every width tried below.
  Add("Free", {}, R"("LayoutElement": {"ignoreLayout": true, "minWidth": 500})", "Row");
  Add("B", {}, R"("LayoutElement": {"preferredWidth": 40, "flexibleHeight": 1})", "Row");
  // Padding and spacing use 20 of the width. At 80, the remaining 60 lie halfway between the
  // minimum sum 20 and the preferred sum 100, so A gets 40 and B 20. At 200 there are 80 to spare:
  // they push the pair to the right, or go to B once it is flexible, 40 + 80 = 120.
  const struct {
    float width, flexible;
    Rect a, b;
  } cases[] = {{80, 0, {5, 0, 40, 30}, {55, 0, 20, 100}},
               {200, 0, {85, 0, 60, 30}, {155, 0, 40, 100}},
               {200, 1, {5, 0, 60, 30}, {75, 0, 120, 100}}};
  for (const auto& c : cases) {
    Get<RectTransform>("Row").SetOffsetMax({c.width, 100});
    Lua(fmt::format(R"(find("Row/B", "LayoutElement").flexibleWidth = {})", c.flexible));
    Frames();
    EXPECT_EQ(OnScreen("Row/A"), c.a);
    EXPECT_EQ(OnScreen("Row/B"), c.b);
  }
}

TEST_F(Layouts, NestedGroupsFitWrappedTextInOneFrameAndThenRest) {
  Add("Column", {0, 300, 250, 0},
      R"("VerticalLayoutGroup": {"childForceExpandWidth": true}, "ContentSizeFitter": {"verticalFit": "PreferredSize"})");
  Add("Label", {}, R"("Text": {"text": "Several words that need more than one line of this column"})", "Column");
  Add("Grid", {}, R"("GridLayoutGroup": {"cellSize": [100, 20], "spacing": [10, 5]})", "Column");
  for (const char* name : {"0", "1", "2"}) Add(name, {}, "", "Column/Grid");
  Frames();
  const float text = Get<Text>("Column/Label").PreferredHeight();
  EXPECT_GT(text, 60);
  // Two cells and their gap need 210 of the 250 units and a third would need 320, so three cells
  // make two rows: 20 + 5 + 20 = 45.
  EXPECT_EQ(Get<RectTransform>("Column").GetRect().height, text + 45);
  EXPECT_EQ(OnScreen("Column/Grid/1").Min() - OnScreen("Column/Grid/2").Min(), Vector2(110, 25));

  // An inactive cell takes no place, so the two left fit in one row of 20.
  Get<Transform>("Column/Grid/0").Owner().SetActive(false);
  Frames();
  EXPECT_EQ(Get<RectTransform>("Column").GetRect().height, text + 20);

  // Idle frames must leave both counters alone; a layout that marks itself dirty again would raise
  // them.
  const auto rebuilds = std::pair(Layout::RebuildCount(), Graphic::RebuildCount());
  Frames(3);
  EXPECT_EQ(std::pair(Layout::RebuildCount(), Graphic::RebuildCount()), rebuilds);
}

// The shown characters, with "|" between lines.
std::string LinesOf(Text& label) {
  const std::string& text = label.GetText();
  std::string shown;
  float y = 0;
  for (const Text::Character& character : label.Characters()) {
    // The exchange stores this character's height and yields the previous one, so a difference
    // means a new line. The check for an empty result keeps the first character from getting a
    // separator.
    if (std::exchange(y, character.box.y) != character.box.y && !shown.empty()) shown += '|';
    // The offset marks a character's first byte. Continuation bytes have the form 10xxxxxx, so a
    // three-byte ideograph is copied whole.
    size_t end = character.offset + 1;
    while (end < text.size() && (text[end] & 0xC0) == 0x80) ++end;
    shown += text.substr(character.offset, end - character.offset);
  }
  return shown;
}

TEST_F(Layouts, TextBreaksAsItsLanguageDoes) {
  Text& label = *Add("Label", {0, 0, 85, 100}, R"("Text": {"fontSize": 20})").GetComponent<Text>();
  // Four ideographs of size 20 take 80 of the 85 units, so a fifth wraps. A full stop may not
  // begin a line and takes the character before it along.
  const std::pair<const char*, const char*> cases[] = {
      {"one two three", "one two |three"},
      {"a\nb", "a|b"},
      {"WWWWWW", "WWWW|WW"},
      {"检测到新版本", "检测到新|版本"},
      {"检测到新。版本", "检测到|新。版本"},
      {"새 버전입니다", "새 |버전입니|다"},
      {"Cập nhật mới", "Cập nhật |mới"},
      {"a<color=#FF000080>b<color=red>c</color></color>", "abc"},
      {"<color=x>", "<color=x|>"},
      {"1\n2\n3\n4\n5", "1|2|3"},
      {"\xE4\xB8", "\xE4\xB8"},
      // An overlong form is a malformed character, not the control character that it spells.
      {"a\xC0\x80", "a\xC0\x80"},
  };
  for (const auto& [text, lines] : cases) {
    label.SetText(text);
    EXPECT_EQ(LinesOf(label), lines);
  }
}

TEST_F(Layouts, TextIsAlignedAndBestFitTakesTheLargestSize) {
  Text& label =
      *Add("Label", {0, 0, 120, 60}, R"("Text": {"text": "新版本", "fontSize": 20, "alignment": "LowerRight"})")
           .GetComponent<Text>();
  // Boxes are measured from the middle of the 120 by 60 rectangle, which puts its right edge at 60
  // and its bottom at -30.
  EXPECT_NEAR(label.Characters().back().box.Max().x, 60, 0.5);
  EXPECT_NEAR(label.Characters().back().box.y, -30, 0.5);
  label.SetBestFit(true);
  label.SetBestFitMaxSize(100);
  // Three ideographs across 120 units allow 40 each, and the maximum of 100 does not interfere.
  EXPECT_EQ(label.ShownFontSize(), 40);
  label.SetText(std::string(2000, 'x'));
  EXPECT_EQ(label.ShownFontSize(), 10);
}

}  // namespace
}  // namespace quorlen
