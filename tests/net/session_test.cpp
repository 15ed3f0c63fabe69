/*
 * Tests the sample's login session against its Python server and against a peer that sends
 * garbage. The Lua callback prints each change of state, and the lines are joined into one text
 * that is compared with the expected course. A session lasts from one step to the next, so the
 * steps of a test depend on their order.
 */
#include <csignal>

#include "core/app/app_const.h"
#include "platform/base/files.h"
#include "support/game_test.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace quorlen {
namespace {

using testing::Each;
using testing::StartsWith;

// The sample's session module.
class SessionTest : public GameTest {
 protected:
  SessionTest() {
    for (const std::string module : {"session", "messages", "schema", "rpc", "schema_parser"}) {
      WriteScript(module, ReadFile(SourcePath("sample/Assets/LuaScripts/game/protocol/" + module + ".lua.bytes")));
    }
    AppConst::Host = "127.0.0.1";
    // No server listens on this port until a test starts one there.
    AppConst::Port = FreePort();
    Lua(R"(
      session = require "session"
      function connect(name)
        session.connect(name, function(state, detail)
          print(state .. " " .. (state == "online" and detail.name or detail or "") .. ";")
        end)
      end)");
  }
  void TearDown() override {
    // Disconnect notices are the only error lines a test may leave behind.
    EXPECT_THAT(TakeErrors(), Each(StartsWith("主动断开了")));
    GameTest::TearDown();
  }

  void Expect(std::string_view script, std::string_view expected) {
    Lua(script);
    std::string heard;
    RunUntil([&] {
      for (const std::string& line : TakeLines()) heard += line;
      // Waiting stops at the expected length, not at equality, so wrong text is compared too
      // instead of running out the wait. Output that comes later falls into the next call.
      return heard.size() >= expected.size();
    });
    EXPECT_EQ(heard, expected);
  }
};

TEST_F(SessionTest, LogsInToTheSampleServer) {
  Expect("connect('Ada')", "connecting ;refused The server cannot be reached.;");
  Process server(
      {"/usr/bin/python3", SourcePath("sample/servers/game_server.py"), "--port", std::to_string(AppConst::Port)});
  ASSERT_TRUE(server.WaitForText("listening"));
  Expect("connect('')", "connecting ;refused A name has 1 to 24 characters.;");
  // The second connect replaces the first, whose callback hears nothing after "connecting".
  Expect("connect('replaced') connect('Ada')", "connecting ;connecting ;online Ada;");
  // An unknown request fails before the server's answers arrive, hence its place at the front. The
  // text has zero bytes and the amount is the smallest 64-bit integer, both of which must come
  // back unchanged.
  Expect(R"(
    local sent = {text = ("long\0\0\0"):rep(900), amount = math.mininteger, time = 0.5}
    session.request("echo", sent, function(got)
      print(got.text == sent.text and got.amount == sent.amount and got.time == sent.time)
    end)
    session.request("collect", nil, function(got) print(got.amount) end)
    session.request("fly", {}, print))",
         "nil\tNo such request.true110");
  // Closing answers the pending request with a failure before the new login starts.
  Expect(R"(
    print((pcall(session.request, "echo", {text = {}}, print)))
    session.request("time", {}, print) session.close() connect("Bo"))",
         "false"
         "nil\tThe connection has ended.connecting ;online Bo;");
  server.Signal(SIGTERM);
  Expect("", "lost The server closed the connection.;");
  Expect("session.request('time', {}, print)", "nil\tNot online.");
}

TEST_F(SessionTest, RefusesAServerThatSpeaksSomethingElse) {
  TcpPeer peer;
  AppConst::Port = peer.Port();
  Expect("connect('Ada')", "connecting ;");
  peer.Accept();
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end.
  peer.Send(std::string("\0\3abc", 5));
  Expect("", "refused The server sent a damaged message.;");
}

}  // namespace
}  // namespace quorlen
