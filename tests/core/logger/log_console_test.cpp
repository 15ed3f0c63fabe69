#include "core/logger/log_console.h"

#include "platform/toolkit/scroll_view.h"
#include "platform/toolkit/text.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;

class LogWindow : public CanvasTest {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    canvas = SceneObject::Create()->AddComponent<LogConsole>()->GetTransform().GetChild(0).Owner();
    Frames(2);
  }

  void Click(const std::string& path) {
    mouse.Click(OnScreen(path).Center());
    Frames();
  }
  // From the top down.
  std::vector<std::string> Rows() {
    std::vector<Ref<Text>> labels = Get<ScrollRect>(kList).content->Owner().GetComponentsInChildren<Text>();
    std::ranges::sort(labels, std::greater(),
                      [](const auto& label) { return label->GetTransform().LocalPosition().y; });
    std::vector<std::string> texts;
    for (const Ref<Text>& label : labels) texts.push_back(label->GetText());
    return texts;
  }

  const std::string kList = "Window/Body/List", kDetail = "Window/Body/Detail";
};

TEST_F(LogWindow, FiltersShowsDetailsClearsAndHides) {
  Log::Write(LogType::Exception, "broken\nbadly", "the trace");
  Log::Info("plain");
  Log::Warning("odd");
  TakeErrors();
  Click("Window/Toolbar/error");
  EXPECT_THAT(Rows(),
              ElementsAre(MatchesRegex(R"(1 - [0-9]{2}:[0-9]{2}:[0-9]{4}:\[<color=#A0A0A0>LOG</color>] - plain)"),
                          EndsWith("WARN</color>] - odd")));
  Click("Window/Toolbar/error");
  Click(kList + "/Viewport/Content/Row");
  EXPECT_THAT(Get<Text>(kDetail + "/Viewport/Content").GetText(),
              EndsWith("ERROR</color>] - broken\n\tbadly\nthe trace"));
  EXPECT_TRUE(Get<ScrollRect>(kDetail).IsActiveAndEnabled());
  Click("Window/Toolbar/关闭详细");
  EXPECT_FALSE(Get<ScrollRect>(kDetail).IsActiveAndEnabled());

  Click("Window/Toolbar/清除");
  Click("Window/Toolbar/关闭");
  Log::Info("while hidden");
  EXPECT_FALSE(Get<ScrollRect>(kList).IsActiveAndEnabled());
  EXPECT_EQ(OnScreen("log"), (Rect{0, 570, 60, 30}));
  Click("log");
  EXPECT_THAT(Rows(), ElementsAre(MatchesRegex("0 - .* - while hidden")));
}

TEST_F(LogWindow, ScrollsThroughAHundredThousandLinesWithTheSameObjects) {
  const int objects = Object::MadeCount();
  for (int i = 0; i < 100000; ++i) Log::OnMessage().Raise({LogType::Log, std::to_string(i)});
  Frames(2);
  EXPECT_THAT(Rows().front(), EndsWith(" - 0"));
  mouse.Wheel(OnScreen(kList).Center(), {0, -1});
  Frames();
  EXPECT_THAT(Rows().front(), EndsWith(" - 3"));
  const Rect bar = OnScreen(kList + "/Scrollbar");
  mouse.Click({bar.Center().x, bar.y + 1});
  Frames();
  EXPECT_THAT(Rows().back(), EndsWith(" - 99999"));
  EXPECT_EQ(Object::MadeCount(), objects);
}

}  // namespace
}  // namespace quorlen
