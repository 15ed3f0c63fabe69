#include <gmock/gmock.h>

#include "platform/base/files.h"
#include "support/process.h"

namespace quorlen {
namespace {

// The guides' examples, run as the guides say, on the sample's built-in files.
TEST(DocExamples, RunAsShown) {
  const struct {
    const char* script;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    const char* errors = "";
  } cases[] = {
      {"docs/examples/town/try_town.lua", {"--project", SourcePath("docs/examples/town")}},
      {"docs/examples/town/try_guide.lua", {"--project", SourcePath("docs/examples/town")}},
      {"docs/examples/preferences.lua", {"--project", SourcePath("sample")}},
      // The launcher's adapter logs its init code as an error, whatever it is.
      {"docs/examples/channels/launcher_login.lua",
       {"--project", SourcePath("sample"), "--set", "GameAgencyId=21", "--set",
        "LauncherLibraryPath=" + BuildPath("tests/sdk/pc/dll/RqGameLauncher.dll"), "uid:42", "auth_key:KEY"},
       {},
       "初始化------------  0\n"},
      {"docs/examples/channels/login_360.lua",
       {"--project", SourcePath("sample"), "--set", "GameAgencyId=10"},
       {"LD_LIBRARY_PATH=" + BuildPath("tests/sdk/pc")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ScratchFolder data;
    std::vector<std::string> command{
        BuildPath("quorlen"), "--headless", "--mode",   "simulate",          "--data", data.Path(), "--step", "0.05",
        "--frames",           "400",        "--script", SourcePath(c.script)};
    command.insert(command.end(), c.options.begin(), c.options.end());
    Process client(command, c.environment);
    EXPECT_EQ(client.Wait(), 0);
    EXPECT_EQ(client.Errors(), c.errors);
  }
}

// A page shows each file of its examples whole, so that what is run is what is read.
TEST(DocExamples, ThePagesShowTheFilesThatRun) {
  const struct {
    const char* page;
    const char* file;
  } cases[] = {
      {"docs/scenes.md", "docs/examples/town/Assets/AssetsPackages/scenes/Town.scene"},
      {"docs/scenes.md", "docs/examples/town/Assets/LuaScripts/game/town/TownForm.lua.bytes"},
      {"docs/scenes.md", "docs/examples/town/try_town.lua"},
      {"docs/ui.md", "docs/examples/town/Assets/LuaScripts/game/guide/GuideForm.lua.bytes"},
      {"docs/ui.md", "docs/examples/town/Assets/LuaScripts/game/guide/TutorialForm.lua.bytes"},
      {"docs/ui.md", "docs/examples/town/try_guide.lua"},
      {"docs/channels.md", "docs/examples/channels/launcher_login.lua"},
      {"docs/channels.md", "docs/examples/channels/login_360.lua"},
      {"docs/new_game.md", "docs/examples/preferences.lua"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(ReadFile(SourcePath(c.page)), testing::HasSubstr(ReadFile(SourcePath(c.file)))) << c.file;
  }
}

}  // namespace
}  // namespace quorlen
