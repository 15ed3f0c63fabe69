#include <gmock/gmock.h>
#include <netinet/in.h>

#include <chrono>
#include <csignal>
#include <cstring>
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
    ASSERT_TRUE(_server.WaitForText("\n"));
    _display = "DISPLAY=:" + std::string(Trim(_server.Output()));
  }

  void Do(std::vector<std::string> words) const {
    words.insert(words.begin(), "xdotool");
    EXPECT_EQ(Process(words, {_display}).Wait(), 0);
  }
  void Click(int x, int y) const { Do({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

  // From the server's own frame buffer, which is an XWD file: a header, a colour table, and rows of BGRX.
  uint32_t PixelAt(int x, int y) const {
    const std::string file = ReadFile(_folder.Path("Xvfb_screen0"));
    const auto word = [&](size_t offset) {
      uint32_t value = 0;
      std::memcpy(&value, &file.at(offset), sizeof value);
      return value;
    };
    const size_t headerSize = ntohl(word(0)), rowSize = ntohl(word(48)), colors = ntohl(word(76));
    return word(headerSize + 12 * colors + y * rowSize + 4 * x) & 0xFFFFFF;
  }

  bool Becomes(int x, int y, uint32_t rgb) const {
    for (int tries = 0; tries < 1200 && PixelAt(x, y) != rgb; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return PixelAt(x, y) == rgb;
  }

  ScratchFolder _folder;
  Process _server{
      {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-fbdir", _folder.Path()}};
  std::string _display;
};

TEST_F(Desktop, TheSampleAnswersRealClicksAndKeys) {
  constexpr uint32_t kDialog = 0x26304E, kGold = 0xF0BE5A, kBadge = 0xE8504A, kLitBox = 0x374269;
  const std::string preferences = _folder.Write("data/preferences.json", R"({"Privacy": 1})");
  // SDL leaves its connection to the desktop's message bus open.
  const std::string leakOptions =
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" + _folder.Write("leaks", "leak:libdbus\n");
  Process client(
      {BuildPath("quorlen"), "--mode", "simulate", "--project", SourcePath("sample"), "--data", _folder.Path("data")},
      {_display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", leakOptions});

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
  EXPECT_THAT(ReadFile(preferences), testing::HasSubstr("\"Remember\": 0"));
}

}  // namespace
}  // namespace quorlen
