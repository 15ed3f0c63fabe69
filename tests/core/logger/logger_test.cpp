#include "core/logger/logger.h"

#include <thread>

#include "core/app/app_const.h"
#include "core/logger/logger_helper.h"
#include "platform/base/text.h"
#include "support/game_test.h"
#include "support/tcp_peer.h"

namespace quorlen {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;

using NamedLoggers = GameTest;

TEST_F(NamedLoggers, WriteStampedLinesAtTheirLevelsSeverity) {
  Lua(R"(
    local manager = Client.LogManager()
    assert(manager:GetLogger("Global") == manager.GlobalLogger and manager.GlobalLogger ~= manager:GetLogger("a"))
    assert(manager:GetLogger(Client.LogManager).Name == "Framework.Logger.LogManager")
    local log = manager.GlobalLogger
    log:Debug("ready")
    log:Info(1, "cause")
    log:Warn("slow", "cause")
    log:ErrorFormat("{0} {1:D3}", {"wave", 7})
    log:FatalFormat("{0}{1}", 1.5, true)
    fails("no argument 0", log.InfoFormat, log, "{0}")
  )");
  EXPECT_THAT(
      TakeLines(),
      ElementsAre(MatchesRegex(R"(\[[0-5][0-9]:[0-5][0-9]\.[0-9]{3}]-\[<color=#FFFFFF>DEBUG</color>] Global - ready)"),
                  EndsWith("INFO</color>] Global - <color=#f00>1 Exception:cause</color>")));
  EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("#FFFF00>WARN</color>] Global - slow Exception:cause"),
                                        EndsWith("#FF0000>ERROR</color>] Global - wave 007"),
                                        EndsWith("#FF00FF>FATAL</color>] Global - 1.5True")));
}

TEST_F(NamedLoggers, DebugLinesFollowTheBuildSwitch) {
  Lua("Client.Logger.Log('{0}') Client.Logger.Log('{0}', 5)");
  EXPECT_EQ(TakeLines(),
            (Logger::IsDebugLoggingOn() ? std::vector<std::string>{"{0}", "5"} : std::vector<std::string>()));
}

class ErrorReport : public GameTest {
 protected:
  ErrorReport() { AppConst::REPORT_ERROR_URL = fmt::format("http://127.0.0.1:{}/report", _server.Port()); }

  static void Check(int times) {
    while (times-- > 0) Logger::CheckReportError();
  }

  // The body of the next report, which stays unanswered. No frame runs.
  std::string Receive() {
    _server.Accept();
    std::string request;
    while (!request.ends_with(" | \n")) {
      request += _server.Receive();
      std::this_thread::yield();
    }
    EXPECT_TRUE(request.starts_with("POST /report "));
    return request.substr(request.find("\r\n\r\n") + 4);
  }

  TcpPeer _server;
};

TEST_F(ErrorReport, AScriptsErrorArrivesWithTheClientsIdentity) {
  Lua(R"(
    local Logger = Client.Logger
    Client.LoggerHelper.Instance:Startup()
    Logger.ClientVerstion, Logger.LoginUid, Logger.LocalIP, Logger.PlatName = "1.2", "u7", "10.0.0.1", "pc"
    Client.CoroutineHelper.StartCoroutine(function() error("boom {0}", 0) end)
  )");
  Log::Warning("not reported");
  EXPECT_EQ(TakeErrors().size(), 2u);
  Advance(4.9);
  Logger::AddError("just in time");
  Advance(0.1);
  Logger::AddError("too late");
  EXPECT_THAT(Receive(), MatchesRegex(R"(clientversion:1\.2 uid: u7 device:.+/[0-9a-f]{32} ip:10\.0\.0\.1 platname:pc )"
                                      "platChannel:outnet scenename:Launch debug_build_ver:JVK_ALPHA_1 \n "
                                      "boom \\{0} \nstack traceback:[^|]+  \\| \njust in time \\| \n"));
}

TEST_F(ErrorReport, ABatchWaitsForTheLastAndAFailedOneIsLostQuietly) {
  const std::string url = std::exchange(AppConst::REPORT_ERROR_URL, "");
  Logger::AddError("dropped");
  Check(5);
  AppConst::REPORT_ERROR_URL = url;
  Lua("Client.Logger.AddError('') Client.Logger.AddError(nil) Client.Logger.AddError('one')");
  Check(5);
  EXPECT_EQ(Receive(), "one | \n");

  Logger::AddError("two");
  Check(10);
  Logger::AddError("three");
  _server.Reset();
  // Nothing shows the upload's end but the next one's start.
  std::atomic<bool> arrived = false;
  const std::jthread server([&] {
    EXPECT_EQ(Receive(), "two | \nthree | \n");
    arrived = true;
  });
  EXPECT_TRUE(RunUntil([&] { return Check(1), arrived.load(); }));
}

TEST_F(ErrorReport, APasswordInAnAddressIsMaskedOnEveryPath) {
  Logger::LogError("fetch {0} failed", {"http://ann:p#w1@host/a"});
  Logger::LogStackTrace(R"(at "ftp:\/\/bob:pw2@host")");
  Lua("Client.Logger.AddError('tcp://cy:pw3@host:1 and cy:pw4@host/b')");
  Check(5);
  const std::string body = Receive();
  EXPECT_THAT(body, testing::AllOf(testing::HasSubstr("fetch http://***@host/a failed"),
                                   testing::HasSubstr(R"(at "ftp:\/\/***@host")"),
                                   testing::HasSubstr("tcp://***@host:1 and ***@host/b | ")));
  EXPECT_THAT(body, testing::Not(testing::ContainsRegex("w[1234]")));
}

TEST_F(ErrorReport, APasswordAtItsBoundAndAMailboxUserAreMaskedInTheLineAndTheReport) {
  const std::string bound(256, 'w');
  const std::string texts[] = {"fetch http://u:" + bound + "@host/a", "fetch u:" + bound + "@host/a",
                               "fetch me@mail.example:pw7@host/x"};
  for (const std::string& text : texts) {
    Log::Error("{}", text);
    Logger::LogError(text);
  }
  Check(5);
  const std::string body = Receive();
  EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("fetch http://***@host/a"), EndsWith("fetch ***@host/a"),
                                        EndsWith("fetch ***@host/x")));
  EXPECT_THAT(body, testing::AllOf(HasSubstr("fetch http://***@host/a"), HasSubstr("fetch ***@host/a"),
                                   HasSubstr("fetch ***@host/x")));
  EXPECT_THAT(body, testing::Not(testing::ContainsRegex("ww|pw7")));
}

TEST_F(ErrorReport, ALoggedTextCannotForgeAnEntry) {
  Lua("Client.LoggerHelper.Instance:Startup()");
  Log::Error("cannot open \"x\n | \nclientversion:forged\"");
  TakeErrors();
  Advance(5);
  EXPECT_THAT(Split(Receive(), '\n'), testing::Each(testing::Not(testing::StartsWith("clientversion:forged"))));
}

TEST_F(ErrorReport, ASecondHelperTakesOverWhenTheFirstGoes) {
  Lua("Client.LoggerHelper.Instance:Startup()");
  const Ref<LoggerHelper> second = SceneObject::Create("brought by a scene")->AddComponent<LoggerHelper>();
  Log::Error("first");
  LoggerHelper::LogToMainThread(LoggerHelper::LOG_TYPE::LOG_ERR, "queued");
  Frames(1);
  Lua("Client.LoggerHelper.Instance:DestroySelf()");
  Frames(1);
  Log::Error("second");
  TakeErrors();
  EXPECT_EQ(LoggerHelper::Instance().Get(), second.Get());
  // The second one drives the checks, and each error is there once.
  Advance(5);
  EXPECT_THAT(Receive(), MatchesRegex("[^|]+ first \n[^|]+ \\| \n[^|]+ queued  \\| \n[^|]+ second \n[^|]+ \\| \n"));
}

TEST_F(ErrorReport, AnotherThreadOnlyQueues) {
  const int objects = Object::MadeCount();
  std::thread([] {
    LoggerHelper::LogToMainThread(LoggerHelper::LOG_TYPE::LOG, "discarded");
    Logger::LogErrorToMainThread("worker {0}", {3});
  }).join();
  EXPECT_EQ(Object::MadeCount(), objects);
  Frames(2);
  Lua("local function inner() Client.Logger.LogStackTrace('here') end inner()");
  Check(5);
  EXPECT_THAT(
      Receive(),
      MatchesRegex("[^|]+ \n worker 3  \\| \n[^|]+ \n here\r\n[^|]+:1 inner\r\n[^|]+:1 main chunk\r\n  \\| \n"));
}

}  // namespace
}  // namespace quorlen
