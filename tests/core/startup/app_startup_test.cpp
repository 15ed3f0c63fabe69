#include "core/startup/app_startup.h"
#include "core/app/global.h"
#include "platform/engine/input.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

using Shell = GameTest;

// The start script runs on the shell's first frame. In that frame's step the main-thread queue is drained before the
// Escape key is looked at, and the quit callback runs when the shell goes.
TEST_F(Shell, KeepsOnlyTheFunctionsThatTheStartScriptReturns) {
  const struct {
    const char* ending;
    std::vector<std::string> lines;
    size_t errors = 0;
  } cases[] = {{"return", {"queued"}},
               {"return {}, function() print('escape') end", {"queued", "escape"}},
               {"return function() print('quit') end", {"queued", "quit"}},
               {"return function() print('quit') end, function() print('escape') end", {"queued", "escape", "quit"}},
               {"return 1, 2", {"queued"}},
               {"error('at the start') return function() print('quit') end", {"queued"}, 1}};
  int starts = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    // Script bytes are cached once read, so each case has a module of its own.
    const std::string module = fmt::format("start{}", ++starts);
    WriteScript(module, fmt::format("Client.ThreadUtilitys.ToMainThread(function() print('queued') end) {}", c.ending));
    const Ref<SceneObject> shell = Spawn(
        fmt::format(R"({{"name": "App", "components": {{"AppStartup": {{"_startScriptName": "{}"}}}}}})", module));
    EXPECT_EQ(Global::RootObject(), shell);
    TakeLines();
    Input::ReportKey(Key::Escape, true);
    Frames();
    Input::ReportKey(Key::Escape, false);
    Frames();
    shell->Destroy();
    Frames();
    EXPECT_EQ(TakeLines(), c.lines);
    EXPECT_EQ(TakeErrors().size(), c.errors);
  }
}

}  // namespace
}  // namespace quorlen
