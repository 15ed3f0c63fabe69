/*
 * Runs the script-side TCP client against a peer in the same process and checks which callbacks it
 * calls, in which order and with what bytes. Lua callbacks print what they hear and then call a
 * replaceable hook, through which a test can fail, close or reconnect from inside a callback. The
 * peer sends, resets or closes from the other end, and frames run between the two because events
 * reach the script only as frames pass.
 */
#include <csignal>

#include "lua/host/lua_service.h"
#include "support/game_test.h"
#include "support/process.h"
#include "support/tcp_peer.h"

namespace quorlen {
namespace {

using testing::Each;
using testing::StartsWith;

class NetworkerTest : public GameTest {
 protected:
  // `connect()` starts an attempt, which prints what it hears and then calls the hook of that name, if there is one.
  void Make(std::string_view host, int port) {
    // With the default action, a SIGPIPE from writing to a broken connection would end the whole
    // test program, so these tests also require that the client's writes never raise it.
    std::signal(SIGPIPE, SIG_DFL);
    Lua(fmt::format("net = Client.Networker('{}', {})", host, port));
    // Hooks are looked up when an event arrives, so a test may set or replace them after
    // connecting. `chunks` is filled before the read hook runs and is not emptied by a new
    // attempt. The last argument, print, is the attempt's error handler.
    Lua(R"(
      hooks, chunks = {}, {}
      local function hook(name) if hooks[name] then hooks[name]() end end
      function connect()
        closed = false
        net:Connect(function(ok) print("connected", ok) hook("connected") end,
                    function(chunk) chunks[#chunks + 1] = chunk hook("read") end,
                    function() print("closed") closed = true hook("closed") end, print)
      end)");
  }
  void Open() {
    Make("127.0.0.1", peer.Port());
    Lua("connect()");
    peer.Accept();
    Await("net.IsConnected");
    // Drops the line about the successful connection, so a test sees only what follows.
    TakeLines();
  }
  void Await(const std::string& condition) {
    // The condition must yield a boolean, since only true reads as "True". A failed ASSERT leaves
    // just this function, and the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return LuaText("return " + condition) == "True"; })) << condition;
  }
  // What the script heard up to the end of its connection.
  std::vector<std::string> AwaitEnd() {
    Await("closed");
    EXPECT_THAT(TakeErrors(), Each(StartsWith("主动断开了----------------------")));
    return TakeLines();
  }

  TcpPeer peer;
};

TEST_F(NetworkerTest, EveryFailedAttemptEndsTheSameWay) {
  const std::pair<const char*, int> cases[] = {{"127.0.0.1", FreePort()}, {"", 80}, {"::1", -1}, {"no host", 80}};
  for (const auto& [host, port] : cases) {
    SCOPED_TRACE(host);
    Make(host, port);
    Lua("connect()");
    // Even an attempt that cannot succeed reports nothing during the call; its callbacks come with
    // later frames.
    EXPECT_THAT(TakeLines(), IsEmpty());
    Await("closed");
    EXPECT_THAT(TakeErrors(), ElementsAre(fmt::format("主动断开了----------------------{}_{}", host, port)));
    // This write has no handler to report to and must add no line, as the exact list below proves.
    Lua("net:Write('the attempt has taken its error handler along')");
    EXPECT_THAT(TakeLines(), ElementsAre(StartsWith("链接服务器异常:\n\t"), "connected\tfalse", "closed"));
  }
  // A handler given to the constructor does not depend on an attempt, so it hears of a write made
  // before any connection.
  Lua("Client.Networker('host', 1, print):Write('x')");
  EXPECT_THAT(TakeLines(), ElementsAre("错误，还未链接服务器！无发送数据。"));
}

TEST_F(NetworkerTest, ReadsInChunksAndOutlastsAFailingHandler) {
  Open();
  // The hook removes itself first and so fails only once. The braces in its message must survive
  // the logging unchanged and not be filled in as a format placeholder.
  Lua("function hooks.read() hooks.read = nil error('{0} broke') end");
  std::string sent;
  // At 1024 bytes a chunk at most, 3000 bytes need three or more. The pattern repeats every 251
  // bytes, which does not divide 1024, so a lost or swapped chunk changes the text.
  for (int i = 0; i < 3000; ++i) sent += static_cast<char>(i % 251);
  peer.Send(sent);
  peer.Close();
  Await("closed");
  const auto failure = AllOf(StartsWith("处理数据异常:\n\t"), HasSubstr("{0} broke"));
  EXPECT_THAT(TakeLines(), ElementsAre(failure, "closed"));
  EXPECT_THAT(TakeErrors(), ElementsAre(failure, StartsWith("主动断开了")));
  EXPECT_EQ(LuaText("for _, c in ipairs(chunks) do assert(#c <= 1024) end return table.concat(chunks)"), sent);
}

TEST_F(NetworkerTest, WritesGoOutWholeAndInOrder) {
  Open();
  // The empty writes must neither send anything nor hold up the queue. Altogether 3 * 5000001 =
  // 15000003 bytes are due.
  Lua("for _, c in ipairs{'a', 'b', 'c'} do net:Write(c:rep(5000000)) net:Write('') net:Write('.') end");
  std::string expected, received;
  for (const char c : {'a', 'b', 'c'}) expected += std::string(5000000, c) + '.';
  ASSERT_TRUE(RunUntil([&] { return (received += peer.Receive()).size() >= expected.size(); }));
  // Compared as a boolean, because EXPECT_EQ would print both texts of 15 MB on a mismatch.
  EXPECT_TRUE(received == expected);

  // Close makes IsConnected false at once, yet the words already queued must still reach the peer.
  Lua("net:Write('last ') net:Write('words') net:Close() assert(not net.IsConnected)");
  EXPECT_THAT(AwaitEnd(), ElementsAre("closed"));
  EXPECT_EQ(peer.Receive(), "last words");
}

TEST_F(NetworkerTest, ReportsResetsAndBytesThatNeverWentOut) {
  Open();
  peer.Reset();
  EXPECT_THAT(AwaitEnd(), ElementsAre(StartsWith("套接字异常:"), "closed"));

  Open();
  peer.Reset();
  Lua("net:Write('a') net:Write('b')");
  EXPECT_THAT(AwaitEnd(), ElementsAre(StartsWith("套接字异常:"), StartsWith("IO异常:"), "closed"));

  Open();
  // The peer does not read, so part of these 30 MB is still unsent when Close comes, and that loss
  // must be reported.
  Lua("net:Write(('x'):rep(30000000))");
  Frames(3);
  Lua("net:Close()");
  EXPECT_THAT(AwaitEnd(), ElementsAre(StartsWith("流已关闭:"), "closed"));
}

TEST_F(NetworkerTest, CallbacksMayCloseAndConnectAgain) {
  Open();
  // Connecting while connected must raise an error and leave the connection as it was. The closed
  // hook runs after `closed` is set and connect() clears it again, so AwaitEnd waits for the end
  // of the second connection.
  Lua(R"(
    function hooks.read()
      fails("has not ended", connect)
      assert(net.IsConnected)
      net:Close()
    end
    function hooks.closed()
      hooks = {connected = function() net:Close() end}
      connect()
    end)");
  peer.Send(std::string(3000, 'x'));
  EXPECT_THAT(AwaitEnd(), ElementsAre("closed", "connected\ttrue", "closed"));
  // The 3000 bytes would need several chunks, but closing in the first read callback stops the
  // rest.
  EXPECT_EQ(LuaText("return #chunks"), "1");
}

TEST_F(NetworkerTest, ADroppedOneGoesOnUntilTheVmEnds) {
  Open();
  // Once the script has let go of the object, collecting garbage must not end the connection.
  Lua("net.OnError:Add(print) net = nil collectgarbage()");
  // Restarts the VM from inside one of its own callbacks. The new VM lacks `hooks`, which is how
  // the test sees that the restart is done.
  Lua("function hooks.read() Client.LuaService.Startup() end");
  peer.Send(std::string(3000, 'x'));
  ASSERT_TRUE(RunUntil([] { return !LuaService::ContainsKey("hooks"); }));
  // Send fails once the other end has gone, which shows that the connection ended with the old VM.
  EXPECT_TRUE(RunUntil([&] { return !peer.Send("x"); }));
  // And this one is still connected at shutdown.
  Open();
}

TEST_F(NetworkerTest, SpeaksIpv6) {
  std::optional<TcpPeer> v6;
  if (ErrorOf([&] { v6.emplace(true); }); !v6) GTEST_SKIP() << "this machine has no IPv6 loopback";
  Make("::1", v6->Port());
  Lua("connect()");
  v6->Accept();
  v6->Send("six");
  Await("chunks[1] == 'six'");
}

}  // namespace
}  // namespace quorlen
