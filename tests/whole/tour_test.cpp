#include <gmock/gmock.h>

#include <filesystem>

#include "platform/base/text.h"
#include "support/process.h"

namespace quorlen {
namespace {

// A fresh install of the sample, beside its content host and its game server.
class Tour : public testing::Test {
 protected:
  // Plays the script to its end and gives the log's plain lines.
  std::string Play(std::string_view script, std::vector<std::string> command) {
    EXPECT_TRUE(_host.WaitForText("\n") && _server.WaitForText("listening"));
    command.insert(command.begin(),
                   {BuildPath("quorlen"), "--data", _data.Path(), "--script", SourcePath(script), "--set",
                    "RemotaAssetsUrl=" + Split(_host.Output(), '\n').front(), "--set", "Port=" + _port});
    Process client(command, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(client.Wait(280), 0);
    // The end of every connection is logged as an error.
    EXPECT_THAT(Split(client.Errors(), '\n'), testing::Each(testing::AnyOf("", testing::StartsWith("主动断开了"))));
    return client.Output();
  }

  const ScratchFolder _data;
  const std::string _port = std::to_string(FreePort());
  Process _host{{"/usr/bin/python3", SourcePath("sample/servers/content_host.py"), BuildPath("host")}};
  Process _server{{"/usr/bin/python3", SourcePath("sample/servers/game_server.py"), "--port", _port}};
};

TEST_F(Tour, GoesFromTheUpdateToACleanQuit) {
  EXPECT_THAT(
      Play("sample/tour/tour.lua", {"--step", "0.05"}),
      testing::AllOf(testing::HasSubstr("The tour of version 1.1.0 is complete"), testing::HasSubstr("QuitGame")));
  EXPECT_GT(std::filesystem::file_size(_data.Path("03-login.png")), 10000u);
}

TEST_F(Tour, AnHourOfItLeavesEverythingFlat) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer holds on to freed memory";
#endif
  for (const std::string& line : Split(Play("tests/whole/soak.lua", {"--headless", "--step", "0.05"}), '\n')) {
    if (line.starts_with("soak:")) std::puts(line.c_str());
  }
}

}  // namespace
}  // namespace quorlen
