/*
 * Runs the built program as a separate process on the sample project, without a display. One test
 * exports the battle map and compares it with the file kept among the sample's scripts; the other
 * plays a scripted tour through the scenes. Everything is judged from outside, by exit code, error
 * text and written files.
 */
#include <filesystem>

#include "platform/base/files.h"
#include "support/game_test.h"
#include "support/process.h"

namespace quorlen {
namespace {

class SampleScenes : public testing::Test {
 protected:
  void Run(const std::vector<std::string>& options) {
    // The child process inherits this directory, so the relative "data" folder and the exported
    // scripts land in the scratch folder.
    std::filesystem::current_path(scratch.Path());
    std::vector<std::string> command{BuildPath("quorlen"), "--headless", "--mode", "simulate", "--project",
                                     SourcePath("sample"), "--data",     "data",   "--step",   "0.05"};
    command.insert(command.end(), options.begin(), options.end());
    Process game(command);
    EXPECT_EQ(game.Wait(), 0);
    // The tour catches its own failures, logs them as errors and then quits normally, so the exit
    // code alone would not show them.
    EXPECT_EQ(game.Errors(), "");
  }

  const ScratchFolder scratch;
};

TEST_F(SampleScenes, TheBattleScriptsHaveWhatTheMapToolExports) {
  Run({"--edit", "Battle", "--script", SourcePath("sample/art/export_battle_map.lua"), "--frames", "1"});
  // The comparison is exact: a change to the exporter's format or to the Battle scene also needs a
  // newly exported file in the sample.
  EXPECT_EQ(ReadFile(scratch.Path("scripts/fight/fightMapConstYeWai.lua")),
            ReadFile(SourcePath("sample/Assets/LuaScripts/fight/fightMapConstYeWai.lua.bytes")));
}

TEST_F(SampleScenes, EachCanBePlayedLeftAndEnteredAgain) {
  // The second round enters scenes that were already left once, and the last Battle visit leaves
  // before the fight is over. During a change of scene windows.top() may be nil, hence the guard
  // before its Name is read. The tour's await has no time limit, so a condition that never holds
  // keeps the game running. The battle counts as finished once its label shows neither the opening
  // text nor a turn.
  Run({"--script", scratch.Write("tour.lua", R"(
    require "observable"
    local windows = require "windows"
    local function await(condition) repeat coroutine.yield() until condition() end
    local function visit(name, play)
      local form = Client.UIHelper.Open("scenes." .. name)
      await(function() return windows.top() == form end)
      coroutine.yield(0.5)
      play(form.RectTransform, form.LuaTable)
      windows.back()
      await(function() return windows.top() and windows.top().Name == "home.Home" end)
    end

    local function tour()
      for _ = 1, 2 do
        visit("City", function(window, module)
          local tap = Client.PointerEventData()
          tap.position = window:Find("Market").anchoredPosition
          module.onPointerClick(tap)
          coroutine.yield(2)
          assert(windows.top().LuaTable.model.title == "Market")
          windows.back()
          coroutine.yield(2)
          assert(window:GetComponentInChildren(Client.HomeInput):CanPointClickCheck())
        end)
        visit("World", function(_, module)
          module.onWholeMap()
          coroutine.yield(1.5)
          assert(Client.Camera.main.orthographicSize == 9.75)
        end)
        visit("Battle", function(window)
          local status = window:Find("Status/Label"):GetComponent(Client.Text)
          await(function() return status.text ~= "To arms!" and not status.text:find("Turn") end)
          assert(status.text == "Victory", status.text)
        end)
        visit("Battle", function() end)
      end
    end
    Client.CoroutineHelper.StartCoroutine(function()
      local ok, problem = pcall(tour)
      if not ok then Client.Log.Error(problem) end
      Client.Application.Quit()
    end))")});
}

}  // namespace
}  // namespace quorlen
