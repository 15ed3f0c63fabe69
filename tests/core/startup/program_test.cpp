#include <gmock/gmock.h>

#include <fmt/core.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/base/files.h"

#include "support/process.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

using testing::HasSubstr;

class Program : public testing::Test {
 protected:
  Process Start(std::string_view script, std::vector<std::string> more = {"--step", "0.1"}) const {
    more.insert(more.begin(),
                {BuildPath("quorlen"), "--headless", "--mode", "simulate", "--project", SourcePath("sample"), "--data",
                 _folder.Path("data"), "--script", _folder.Write("start.lua", script)});
    return Process(more);
  }

  ScratchFolder _folder;
};

TEST_F(Program, RunsTheStartScriptAndQuitsWithItsStatusWhateverIsHeld) {
  Process client = Start(R"(
    assert(Client.Application.targetFrameRate == 30 and Client.AppConst.Port == 7 and Client.Global.App.uid == 0)
    Client.LuaService.OnUninitBefore:Add(function() print("the VM ends") end)
    local object = Client.SceneObject("witness")
    Client.ThreadUtilitys.ToMainThread(function() Client.Application.Quit(7) end)
    return function() print("quit callback with " .. object.name) end
  )",
                         {"--set", "Port=7", "--step", "0.1", "launch-argument", "-id=3"});
  EXPECT_EQ(client.Wait(), 7);
  EXPECT_THAT(client.Output(), HasSubstr("quit callback with witness\nthe VM ends\n"));
  EXPECT_EQ(client.Errors(), "");
}

TEST_F(Program, AStatusThatNoExitCanCarryEndsTheRunAsAFailure) {
  const std::pair<int, int> cases[] = {{0, 0}, {255, 255}, {256, 1}, {300, 1}, {-1, 1}, {-256, 1}};
  for (const auto& [status, exit] : cases) {
    SCOPED_TRACE(status);
    Process client = Start(fmt::format("Client.Application.Quit({})", status));
    EXPECT_EQ(client.Wait(60), exit);
    EXPECT_EQ(client.Errors(), "");
  }
}

TEST_F(Program, AScriptThatRaisesEndsTheRunWithItsError) {
  const std::pair<const char*, const char*> cases[] = {
      {"local function start() error('no start') end start()", "start.lua:1: no start\n\tstack traceback:"},
      {"Client.Application.Quit() error('raised after quitting')", "raised after quitting"},
      {"local = 1", "start.lua:1: <name> expected"}};
  for (const auto& [script, text] : cases) {
    SCOPED_TRACE(script);
    Process client = Start(script);
    EXPECT_EQ(client.Wait(60), 1);
    EXPECT_THAT(client.Errors(), HasSubstr(text));
  }
}

TEST_F(Program, AScriptThatHoldsUpTheEndEndsWithinSeconds) {
  const struct {
    const char* script;
    int status;
    const char* holder;
  } cases[] = {{R"lua(Client.ThreadList():DoString("kept = setmetatable({}, {__gc = function() while true do end end})")
                     Client.Application.Quit())lua",
                1, "a script's ThreadList VM and the main VM"},
               {"Client.Application.Quit(3) return function() while true do end end", 3, "the main VM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Process client = Start(fmt::format("print('quitting') {}", c.script));
    ASSERT_TRUE(client.WaitForText("quitting"));
    const auto quitting = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Wait(30), c.status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - quitting).count();
    EXPECT_THAT(seconds, testing::AllOf(testing::Ge(4.5), testing::Lt(8)));
    EXPECT_THAT(client.Errors(),
                HasSubstr(fmt::format("shutting down has waited 5 s for {}; the process ends now", c.holder)));
  }
}

TEST_F(Program, SignalsShutItDownInOrder) {
  for (const int signal : {SIGINT, SIGTERM}) {
    Process client = Start("print('running') return function() print('goodbye') end", {});
    ASSERT_TRUE(client.WaitForText("running"));
    client.Signal(signal);
    EXPECT_EQ(client.Wait(), 0);
    EXPECT_THAT(client.Output(), HasSubstr("goodbye"));
  }
}

TEST_F(Program, ASignalEndsARequestThatHoldsTheFrame) {
  const UnrulyHost host(_folder.Path("web"));
  _folder.Write("web/slow.txt", std::string(100, 'x'));
  host.Misbehave("slow", "drip");
  Process client = Start(fmt::format("print('running') Client.HttpHelper.ReadUrl('{}/slow.txt')", host.Url()), {});
  ASSERT_TRUE(client.WaitForText("running"));
  const auto signalled = std::chrono::steady_clock::now();
  client.Signal(SIGTERM);
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count(), 3);
}

TEST_F(Program, PreferencesThatCannotBeUsedAreSetAsideUnderAFreeNameOrKept) {
  const std::string path = _folder.Path("data/preferences.json");
  std::string numbers = "{\"level\": [0";
  while (numbers.size() < (3 << 20)) numbers += ",0";
  numbers += "]}";
  const auto aside = [&](int tried) { return path + ".damaged" + (tried == 0 ? "" : fmt::format(".{}", tried)); };
  const auto pipe = [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
  const auto file = [&] { _folder.Write("data/preferences.json", numbers); };
  const struct {
    const char* what;
    std::function<void()> plant;
    const char* error;
    // Names already taken, by files of older set-asides; the first by a folder where so marked.
    int taken;
    bool isFolderFirst = false;
  } cases[] = {{"a pipe", pipe, "preferences.json: it is not a regular file", 0},
               {"a long file", file, "longer than 2097152 bytes", 0},
               {"beside older ones", file, "longer than 2097152 bytes", 2},
               {"beside a folder of that name", pipe, "it is not a regular file", 1, true},
               {"where every name is taken", file, "nor set aside (16 names for it are taken)", 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(_folder.Path("data"));
    std::filesystem::create_directories(_folder.Path("data"));
    for (int tried = c.isFolderFirst ? 1 : 0; tried < c.taken; ++tried) WriteFileSafely(aside(tried), "older");
    if (c.isFolderFirst) WriteFileSafely(aside(0) + "/file", "older");
    c.plant();
    Process client = Start(R"(
      print("level " .. Client.Preferences.GetInt("level", -1))
      Client.Preferences.SetInt("level", 2)
      Client.ThreadUtilitys.ToMainThread(function() Client.Application.Quit(0) end)
    )");
    EXPECT_EQ(client.Wait(20), 0);
    EXPECT_THAT(client.Output(), HasSubstr("level -1\n"));
    EXPECT_THAT(client.Errors(), HasSubstr(c.error));
    for (int tried = c.isFolderFirst ? 1 : 0; tried < c.taken; ++tried) EXPECT_EQ(ReadFile(aside(tried)), "older");
    if (c.isFolderFirst) {
      EXPECT_EQ(ReadFile(aside(0) + "/file"), "older");
    }
    if (c.taken == 16) {
      EXPECT_THAT(client.Errors(), HasSubstr("it is kept as it is, and no preference is saved until the next start"));
      EXPECT_TRUE(ReadFile(path) == numbers);
      continue;
    }
    EXPECT_THAT(client.Errors(), HasSubstr("is kept as " + aside(c.taken)));
    EXPECT_THAT(ReadFile(path), HasSubstr("\"level\": 2"));
    EXPECT_TRUE(std::filesystem::is_fifo(aside(c.taken)) || ReadFile(aside(c.taken)) == numbers);
  }
}

TEST_F(Program, AStartScriptMayComeThroughAPipe) {
  const std::string pipe = _folder.Path("script");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Process client({BuildPath("quorlen"), "--headless", "--mode", "simulate", "--project", SourcePath("sample"), "--data",
                  _folder.Path("data"), "--step", "0.1", "--script", pipe});
  // Opening waits for the client to open its end.
  std::ofstream(pipe) << "print('piped') Client.Application.Quit(3)";
  EXPECT_EQ(client.Wait(), 3);
  EXPECT_THAT(client.Output(), HasSubstr("piped"));
}

TEST_F(Program, ABadOptionSaysWhatWasWrong) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {{{"--colour"}, "--colour"},
                                                                    {{"--step", "0"}, "--step"},
                                                                    {{"--frames", "many"}, "--frames"},
                                                                    {{"--frames", "-1"}, "0 or more"},
                                                                    {{"--set", "Port"}, "Name=Value"},
                                                                    {{"--set", "Colour=1"}, "Colour"},
                                                                    {{"--set", "Port=x"}, "expected an integer"}};
  for (const auto& [options, text] : cases) {
    Process client = Start("", options);
    EXPECT_EQ(client.Wait(), 2) << text;
    EXPECT_THAT(client.Errors(), HasSubstr(text));
  }
}

TEST_F(Program, OneChannelsFirstVisitCannotEndBeforeThreeMinutes) {
  const char* script = R"(
    Client.CoroutineHelper.StartCoroutine(function()
      local start = Client.Time.time
      while true do
        Client.AppStartup.QuitGame()
        lasted = Client.Time.time - start
        coroutine.yield(10)
      end
    end)
    return function() print(("lasted %d"):format(lasted // 10)) end)";
  for (const char* expected : {"lasted 18\n", "lasted 0\n"}) {
    Process client = Start(script, {"--set", "GameAgencyId=22", "--step", "0.5"});
    EXPECT_EQ(client.Wait(), 0);
    EXPECT_THAT(client.Output(), HasSubstr(expected));
  }
}

}  // namespace
}  // namespace quorlen
