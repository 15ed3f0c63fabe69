#include <gmock/gmock.h>
#include <netinet/in.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/process.h"

namespace quorlen {
namespace {

// The sample in a real window on a virtual desktop of its own size. Points are from the top left, as X has them.
class Desktop : public testing::Test {
 protected:
  void SetUp() override {
    // The server tells its number on its output once it listens; a server that starts beside another may first
    // complain on its errors about a number that the other has taken.
    ASSERT_TRUE(Until([&] { return _server.Output().ends_with('\n'); })) << _server.Errors();
    _display = "DISPLAY=:" + std::string(Trim(_server.Output()));
  }

  void Do(std::vector<std::string> words) const {
    words.insert(words.begin(), "xdotool");
    EXPECT_EQ(Process(words, {_display}).Wait(), 0);
  }
  void Click(int x, int y) const { Do({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

  // The server's own frame buffer, which is an XWD file: a header, a colour table, and rows of BGRX.
  class Screen {
   public:
    explicit Screen(std::string file) : _file(std::move(file)) {}
    uint32_t At(int x, int y) const {
      const size_t headerSize = ntohl(Word(0)), rowSize = ntohl(Word(48)), colors = ntohl(Word(76));
      return Word(headerSize + 12 * colors + y * rowSize + 4 * x) & 0xFFFFFF;
    }

   private:
    uint32_t Word(size_t offset) const {
      uint32_t value = 0;
      std::memcpy(&value, &_file.at(offset), sizeof value);
      return value;
    }
    std::string _file;
  };
  Screen Look() const { return Screen(ReadFile(_folder.Path("Xvfb_screen0"))); }
  uint32_t PixelAt(int x, int y) const { return Look().At(x, y); }

  // Waits a minute at most, as a loaded machine may need.
  static bool Until(const std::function<bool()>& done) {
    for (int tries = 0; tries < 1200 && !done(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }
  bool Becomes(int x, int y, uint32_t rgb) const {
    return Until([&] { return PixelAt(x, y) == rgb; });
  }

  // The sample on a fresh data folder in which the privacy notice has been accepted.
  std::unique_ptr<Process> Start(const std::string& data, std::vector<std::string> options = {}) {
    _folder.Write(data + "/preferences.json", R"({"Privacy": 1})");
    std::vector<std::string> command = {BuildPath("quorlen"), "--mode", "simulate",        "--project",
                                        SourcePath("sample"), "--data", _folder.Path(data)};
    command.insert(command.end(), options.begin(), options.end());
    // SDL leaves its connection to the desktop's message bus open.
    const std::string leakOptions =
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" + _folder.Write("leaks", "leak:libdbus\n");
    return std::make_unique<Process>(
        command, std::vector<std::string>{_display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", leakOptions});
  }

  ScratchFolder _folder;
  Process _server{
      {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-fbdir", _folder.Path()}};
  std::string _display;
};

TEST_F(Desktop, TheSampleAnswersRealClicksAndKeys) {
  constexpr uint32_t kDialog = 0x26304E, kGold = 0xF0BE5A, kBadge = 0xE8504A, kLitBox = 0x374269;
  const std::unique_ptr<Process> started = Start("data");
  Process& client = *started;

  // The dialog covers the login window, and takes the click that is meant for the button below it.
  ASSERT_TRUE(Becomes(640, 293, kDialog)) << client.Errors();
  Click(1186, 48);
  Click(640, 448);
  ASSERT_TRUE(Becomes(510, 526, kGold));
  ASSERT_TRUE(Becomes(1250, 30, kBadge));

  // A closing window covers what is below it until its fade has ended: the box lights up under the pointer once
  // nothing does.
  Do({"mousemove", "640", "452"});
  ASSERT_TRUE(Becomes(550, 447, kLitBox));
  Click(640, 452);
  Click(1186, 48);
  ASSERT_TRUE(Becomes(400, 360, kDialog));
  Do({"search", "--onlyvisible", "--name", "Quorlen", "windowfocus", "--sync", "key", "Escape"});
  ASSERT_TRUE(Becomes(510, 526, kGold));
  EXPECT_NE(PixelAt(1250, 30), kBadge);

  client.Signal(SIGTERM);
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_EQ(client.Errors(), "");
  EXPECT_THAT(ReadFile(_folder.Path("data/preferences.json")), testing::HasSubstr("\"Remember\": 0"));
}

// Each line that the script prints while the bag's list is watched.
struct ListState {
  bool held = false;
  double pointerY = 0, y = 0, speed = 0;
};

std::vector<ListState> ListStates(const std::string& output) {
  std::vector<ListState> states;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string button;
    ListState state;
    if (words >> button >> state.pointerY >> state.y >> state.speed && (button == "held" || button == "free")) {
      state.held = button == "held";
      states.push_back(state);
    }
  }
  return states;
}

TEST_F(Desktop, TheBagsListFollowsADragCoastsAfterAFlingAndScrollsByTheWheel) {
  constexpr uint32_t kCard = 0x26304E;
  constexpr int kX = 509, kHeight = 720;
  // The canvas is at its reference size, 1280 by 720, so a point of the screen is a unit of the list.
  const std::string script = _folder.Write("watch.lua", R"(
Client.UIHelper.Open("bag.Bag")
Client.CoroutineHelper.StartCoroutine(function()
  local list
  repeat
    coroutine.yield()
    list = Client.SceneObject.Find("bag.Bag/Card/List")
  until list
  list = list:GetComponent(Client.ScrollRect)
  local last
  while true do
    local line = ("%s %.0f %.3f %.3f"):format(Client.Input.GetMouseButton(0) and "held" or "free",
      Client.Input.mousePosition.y, list.content.anchoredPosition.y, list.velocity.y)
    if line ~= last then print(line) end
    last = line
    coroutine.yield()
  end
end)
)");
  const std::unique_ptr<Process> client = Start("data", {"--script", script});
  const auto last = [&] {
    const std::vector<ListState> states = ListStates(client->Output());
    return states.empty() ? ListState{} : states.back();
  };
  const auto rests = [&](bool held, double y) {
    return Until([&] {
      const ListState state = last();
      return state.held == held && std::abs(state.y - y) < 0.01 && (held || state.speed == 0);
    });
  };
  ASSERT_TRUE(Becomes(1000, 620, kCard)) << client->Errors();

  // Past the threshold the drag begins where the pointer is; from there the content keeps to the pointer, upward.
  Do({"mousemove", std::to_string(kX), "600", "mousedown", "1", "mousemove", std::to_string(kX), "580"});
  ASSERT_TRUE(Until([&] { return last().held && last().pointerY == kHeight - 580; })) << client->Output();
  for (int y = 565; y >= 430; y -= 15) Do({"mousemove", std::to_string(kX), std::to_string(y)});
  ASSERT_TRUE(rests(true, 150)) << client->Output();

  // Let go while moving on: the content runs past where the pointer left it, ever more slowly, and stops.
  const size_t released = ListStates(client->Output()).size();
  std::vector<std::string> fling = {"mousemove", std::to_string(kX), "430"};
  for (int y = 410; y >= 230; y -= 20) {
    fling.insert(fling.end(), {"sleep", "0.02", "mousemove", std::to_string(kX), std::to_string(y)});
  }
  fling.insert(fling.end(), {"mouseup", "1"});
  Do(fling);
  ASSERT_TRUE(Until([&] { return !last().held && last().speed == 0; })) << client->Output();
  std::vector<ListState> coast = ListStates(client->Output());
  coast.erase(coast.begin(), coast.begin() + static_cast<long>(released));
  std::erase_if(coast, [&](const ListState& state) { return state.held; });
  ASSERT_GE(coast.size(), 5U) << client->Output();
  for (size_t i = 1; i < coast.size(); ++i) {
    EXPECT_GE(coast[i].y, coast[i - 1].y) << i;
    EXPECT_LT(coast[i].speed, coast[i - 1].speed) << i;
  }
  EXPECT_GT(coast.front().speed, 0);
  EXPECT_GT(coast.back().y, 150 + 430 - 230);

  // A notch down shows later slots, one up the earlier ones again, 60 units each.
  const double rest = coast.back().y;
  Do({"click", "5"});
  EXPECT_TRUE(rests(false, rest + 60)) << client->Output();
  Do({"click", "4"});
  EXPECT_TRUE(rests(false, rest)) << client->Output();

  client->Signal(SIGTERM);
  EXPECT_EQ(client->Wait(), 0);
  EXPECT_EQ(client->Errors(), "");
}

// The login window's status line greets in the edition's language.
TEST_F(Desktop, EachEditionDrawsItsGreetingInRealGlyphs) {
  constexpr uint32_t kText = 0xB8C0D8, kDialog = 0x26304E;
  std::vector<std::set<std::pair<int, int>>> pictures;
  for (const std::string country : {"0", "1", "2"}) {
    SCOPED_TRACE("Country " + country);
    const std::unique_ptr<Process> client = Start("data" + country, {"--set", "Country=" + country});
    const auto picture = [&] {
      const Screen screen = Look();
      std::set<std::pair<int, int>> lit;
      for (int y = 366; y < 426; ++y) {
        for (int x = 440; x < 840; ++x) {
          if (screen.At(x, y) == kText) lit.emplace(x, y);
        }
      }
      return lit;
    };
    // The welcome dialog covers the line until it has faded away.
    ASSERT_TRUE(Becomes(640, 293, kDialog)) << client->Errors();
    Click(640, 448);
    std::set<std::pair<int, int>> seen;
    ASSERT_TRUE(Until([&] {
      std::set<std::pair<int, int>> now = picture();
      const bool settled = !now.empty() && now == seen;
      seen = std::move(now);
      return settled;
    }));
    pictures.push_back(seen);
    client->Signal(SIGTERM);
    EXPECT_EQ(client->Wait(), 0);
    EXPECT_EQ(client->Errors(), "");
  }
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  EXPECT_NE(pictures[0], pictures[2]);
}

}  // namespace
}  // namespace quorlen
