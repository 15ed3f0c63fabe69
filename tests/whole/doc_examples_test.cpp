/*
 * Keeps the documentation's examples true by running them in the real client and by comparing them
 * with the pages that print them. RunExample starts one headless client for one script and hands
 * back its exit status, which the tests compare with the status the example should end with. The
 * last test starts no client and only reads files.
 */
#include <gmock/gmock.h>

#include "platform/base/files.h"
#include "support/process.h"

namespace quorlen {
namespace {

// At 60 a second, or at once with "--step".
constexpr const char* kFrameBound = "2000";

// Runs an example as the guides say, on the sample's built-in files, and gives its exit status.
int RunExample(const std::string& script, const std::vector<std::string>& options, const std::string& errors = "",
               const std::vector<std::string>& environment = {}) {
  // Each run gets an empty data folder, so no example sees what another has saved. It is declared
  // before the client and therefore destroyed after it.
  const ScratchFolder data;
  std::vector<std::string> command{BuildPath("quorlen"), "--headless", "--mode",    "simulate", "--data",
                                   data.Path(),          "--frames",   kFrameBound, "--script", SourcePath(script)};
  // The case's own options come last, behind the script's path.
  command.insert(command.end(), options.begin(), options.end());
  Process client(command, environment);
  // Waiting first means that the error output compared below is complete.
  const int status = client.Wait();
  // With the default of an empty string, a single line of error output fails the test even when
  // the exit status is right.
  EXPECT_EQ(client.Errors(), errors);
  return status;
}

TEST(DocExamples, RunAsShown) {
  // Cases are filled in by position, and fields left out mean no error output and no extra
  // environment. A case that needs only the environment must still spell out the empty errors, as
  // the last one does.
  const struct {
    const char* script;
    std::vector<std::string> options;
    const char* errors = "";
    std::vector<std::string> environment;
  } cases[] = {
      {"docs/examples/town/try_town.lua", {"--project", SourcePath("docs/examples/town")}},
      {"docs/examples/town/try_guide.lua", {"--project", SourcePath("docs/examples/town")}},
      {"docs/examples/town/try_list.lua", {"--project", SourcePath("docs/examples/town")}},
      {"docs/examples/preferences.lua", {"--project", SourcePath("sample")}},
      // The launcher's adapter logs its init code as an error, whatever it is.
      {"docs/examples/channels/launcher_login.lua",
       {"--project", SourcePath("sample"), "--set", "GameAgencyId=21", "--set",
        "LauncherLibraryPath=" + BuildPath("tests/sdk/pc/dll/RqGameLauncher.dll"), "uid:42", "auth_key:KEY"},
       "初始化------------  0\n"},
      {"docs/examples/channels/login_360.lua",
       {"--project", SourcePath("sample"), "--set", "GameAgencyId=10"},
       "",
       {"LD_LIBRARY_PATH=" + BuildPath("tests/sdk/pc")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<std::string> options{"--step", "0.05"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    // A failed example doesn't stop the loop; the trace above names the script it belongs to.
    EXPECT_EQ(RunExample(c.script, options, c.errors, c.environment), 0);
  }
}

// In real time, as the script gives the hall three seconds to answer.
TEST(DocExamples, AHallLoginIsAnsweredOnlyByAHallThatListens) {
  // Both runs use the same port and options, so the listening hall is the only difference between
  // them.
  const std::string port = std::to_string(FreePort());
  const std::vector<std::string> options{"--project",  SourcePath("sample"), "--set",  "GameAgencyId=5",
                                         "GameID=1",   "port=" + port,       "id=ABC", "key=KEY",
                                         "pfkey=PFKEY"};
  // This run has to come before the hall starts. The script must give up by itself with status 1,
  // and quietly, as error output is checked here too. The frame bound leaves it about 33 seconds
  // at 60 frames a second, far more than the three it waits.
  EXPECT_EQ(RunExample("docs/examples/channels/login_hall.lua", options), 1);
  Process hall({"/usr/bin/python3", SourcePath("tests/sdk/pc/stand_ins/hall.py"), port});
  // Without this wait the client could try to connect before the hall has opened its port.
  ASSERT_TRUE(hall.WaitForText("listening"));
  EXPECT_EQ(RunExample("docs/examples/channels/login_hall.lua", options), 0);
}

// A page shows each file of its examples whole, so that what is run is what is read.
TEST(DocExamples, ThePagesShowTheFilesThatRun) {
  const struct {
    const char* page;
    const char* file;
  } cases[] = {
      {"docs/scenes.md", "docs/examples/town/Assets/AssetsPackages/scenes/Town.scene"},
      {"docs/scenes.md", "docs/examples/town/Assets/AssetsPackages/prefabs/ui/town/Town.prefab"},
      {"docs/scenes.md", "docs/examples/town/Assets/LuaScripts/game/town/TownForm.lua.bytes"},
      {"docs/scenes.md", "docs/examples/town/try_town.lua"},
      {"docs/ui.md", "docs/examples/town/Assets/AssetsPackages/prefabs/ui/guide/Guide.prefab"},
      {"docs/ui.md", "docs/examples/town/Assets/LuaScripts/game/guide/GuideForm.lua.bytes"},
      {"docs/ui.md", "docs/examples/town/Assets/LuaScripts/game/guide/TutorialForm.lua.bytes"},
      {"docs/ui.md", "docs/examples/town/try_guide.lua"},
      {"docs/ui.md", "docs/examples/town/Assets/AssetsPackages/prefabs/ui/quest/Quests.prefab"},
      {"docs/ui.md", "docs/examples/town/Assets/LuaScripts/game/quest/QuestsForm.lua.bytes"},
      {"docs/ui.md", "docs/examples/town/try_list.lua"},
      {"docs/channels.md", "docs/examples/channels/launcher_login.lua"},
      {"docs/channels.md", "docs/examples/channels/login_360.lua"},
      {"docs/channels.md", "docs/examples/channels/login_hall.lua"},
      {"docs/new_game.md", "docs/examples/preferences.lua"},
      {"docs/http.md", "docs/examples/hero_check.lua"},
  };
  for (const auto& c : cases) {
    // The match is exact, down to spaces and the final line break, so an example and its page have
    // to be changed together.
    EXPECT_THAT(ReadFile(SourcePath(c.page)), testing::HasSubstr(ReadFile(SourcePath(c.file)))) << c.file;
  }
}

}  // namespace
}  // namespace quorlen
