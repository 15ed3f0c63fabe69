/*
 * Runs the PC hall adapters against a hall played by a Python script in its own process, joined by
 * a WebSocket on a free port. The launch arguments carry the port, open id and keys; Init reads
 * them, Login connects, and frames then pass both ways. Tests compare what the hall received with
 * what the game logged, because keys must arrive whole at the hall yet appear masked in the log.
 * The last tests cover starting programs and opening pages.
 */
#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/device/programs.h"
#include "sdk/channel_test.h"
#include "sdk/pc/digit_escapes.h"
#include "sdk/recording_program.h"
#include "support/process.h"

namespace quorlen {
namespace {

struct Hall : ChannelTest {
  // The arguments must be set before Start, because Init reads them. The key itself contains port,
  // a digit and id=, so reading it as anything but a key would spoil the port or the open id.
  void Launch(int agency, const std::string& openId) {
    SetLaunchArguments({"/opt/hall/game", "GameID=123", fmt::format("port={}", port), "id=" + openId,
                        "key=SECRETport1id=", "pfkey=SECRET2"});
    Start(agency);
    EXPECT_EQ(Heard(), "Init result=true error=初始化成功");
  }
  // Waits for the hall to report that it is listening, since a Login before that would find nobody
  // on the port.
  void Listen() {
    hall.emplace(std::vector{std::string("/usr/bin/python3"), SourcePath("tests/sdk/pc/stand_ins/hall.py"),
                             std::to_string(port)});
    ASSERT_TRUE(hall->WaitForText("listening"));
  }
  // Searches the hall's whole output, so a text from an earlier round would match too; the session
  // test therefore looks for texts that contain the agency's number.
  bool HallHears(const std::string& text) {
    return RunUntil([&] { return hall->Output().find(text) != std::string::npos; });
  }
  // Matches a whole line. Each poll takes the collected lines away, so expectations must follow
  // the order of the log: a line read along with an earlier match is gone.
  bool Logs(const std::string& line) {
    return RunUntil([&] { return std::ranges::count(TakeLines(), line) > 0; });
  }

  // Chosen when the fixture is built, so the game can be launched with the port before any hall
  // listens on it.
  const int port = FreePort();
  std::optional<Process> hall;
};

TEST_F(Hall, ASessionRunsOnEveryChannel) {
  Listen();
  Settings().QQHallAppId = 11;
  Settings().PCQQHallAppId = 22;
  // The first channel reads QQHallAppId and the other two share PCQQHallAppId; different values
  // show which one was used.
  for (const auto& [agency, appId] : {std::pair(5, 11), {22, 22}, {37, 22}}) {
    SCOPED_TRACE(agency);
    Launch(agency, fmt::format("A{}", agency));
    Lua("assert(sdk.GameId == 123) sdk:Login()");
    EXPECT_EQ(AwaitResult(), fmt::format("Login result=true openid=A{} openkey=SECRETport1id= pfkey=SECRET2", agency));
    EXPECT_TRUE(Logs("收到大厅消息：welcome"));
    Lua(R"(sdk:Pay(params{goodstokenurl = '/v3?a=宝 "b', sandbox = "1"}))");
    // The parameter is JSON, then percent-encoded with lower-case digits: 宝 becomes its bytes
    // %e5%ae%9d, the blank a plus, and the quote, already escaped for JSON, %5c%22. The sandbox
    // text "1" is sent as the number 1.
    EXPECT_TRUE(HallHears(fmt::format(
        "frame [{{ \"cmd\":\"pay\", \"param\":\"%7b%22action%22%3a%22buy%22%2c%22appid%22%3a{1}"
        "%2c%22goodstokenurl%22%3a%22%2fv3%3fa%3d%e5%ae%9d+%5c%22b%22%2c%22sandbox%22%3a1%2c%22openid%22%3a%22A{0}%22"
        "%2c%22openkey%22%3a%22SECRETport1id%3d%22%7d\"}}]",
        agency, appId)))
        << hall->Output();
    EXPECT_TRUE(HallHears(fmt::format("path /websocket/A{}\n", agency)));
  }

  Lua("sdk:SendMessageToHall('SECRETport1id%3d') sdk:SendMessageToHall('echo ' .. sdk.Key .. ' ' .. sdk.Pfkey)");
  // Masking touches only the log: the hall still receives the plain keys, as the next check shows.
  EXPECT_TRUE(Logs("收到大厅消息：echo *** ***"));
  EXPECT_TRUE(HallHears("frame [echo SECRETport1id= SECRET2]"));

  // No frame follows the logout, and the hall still hears everything.
  Lua("sdk:SendMessageToHall('last') sdk:Logout()");
  EXPECT_TRUE(Application::IsQuitPending());
  Stop();
  EXPECT_TRUE(hall->WaitForText("frame [last]\nframe [{'cmd':'game_exit'}]\n")) << hall->Output();
}

TEST_F(Hall, AFailedOrDroppedConnectionIsLoggedAndCanBeMadeAgain) {
  Launch(5, "stranger");
  Lua("sdk:Login()");
  // No hall listens yet, and the failed connection shows up as an empty log line.
  EXPECT_TRUE(Logs(""));
  // Paying without a connection only logs, while a missing sandbox raises an error in the script.
  Lua("sdk:Pay(params{sandbox = '0'}) fails('sandbox', sdk.Pay, sdk, params{})");
  EXPECT_EQ(TakeLines().back(), "连接已断开，消息发送失败");
  Listen();
  Lua("sdk:ReConnect()");
  EXPECT_TRUE(Logs("Status Code from Server: 403 and Message: Forbidden"));
  // A long refusal is cut as a frame is, its keys masked.
  Lua(R"(sdk.Openid = "talker" sdk:ReConnect())");
  // The limit applies to the masked text: *** and a blank make 4 characters, and 1020 more fill up
  // 1024.
  EXPECT_TRUE(Logs("Status Code from Server: 403 and Message: *** " + std::string(1020, 'x')));
  EXPECT_EQ(Heard(), "");

  Lua(R"(sdk.Openid = "a/../b c\r\n?" sdk:ReConnect())");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  // The open id is escaped as a single path segment, so its slash, line break and question mark
  // cannot change the request. A blank is %20 here but a plus in a frame's parameter.
  EXPECT_TRUE(HallHears("path /websocket/a%2f..%2fb%20c%0d%0a%3f\n"));
  // The connection is still open, so this ReConnect reports no second Login; Heard stays empty
  // below.
  Lua("sdk:ReConnect() sdk:buy_vip_test('a b') sdk:custom_msg_test('drop me')");
  EXPECT_TRUE(Logs("连接关闭：dropped"));
  EXPECT_TRUE(HallHears(R"(frame [ {"cmd":"buy_vip","param":"a+b"}])"));
  EXPECT_EQ(Heard(), "");

  Lua("sdk:ReConnect()");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  Stop();
  // Stopping the game sends the exit frame even though no script called Logout.
  EXPECT_TRUE(hall->WaitForText("frame [{'cmd':'game_exit'}]"));
}

// The hall sends a frame that breaks the protocol, and then no longer reads, so it never answers the client's close.
TEST_F(Hall, ABadFrameEndsTheConnectionVisibly) {
  Listen();
  Launch(5, "A");
  const struct {
    const char* frame;
    const char* reason;
  } cases[] = {
      {"bad text", "The WebSocket frame payload was not valid utf8"},
      {"bad opcode", "The WebSocket frame contained an illegal opcode"},
      {"bad bits", "The WebSocket frame contained illegal reserved bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    // Each case needs a new connection, because the bad frame before it has ended the last one.
    Lua("sdk:ReConnect()");
    EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
    Lua(fmt::format("sdk:SendMessageToHall('{}')", c.frame));
    EXPECT_TRUE(Logs(fmt::format("连接关闭：{}", c.reason)));
    Lua("sdk:SendMessageToHall('after')");
    EXPECT_EQ(TakeLines().back(), "连接已断开，消息发送失败");
  }
  EXPECT_THAT(hall->Output(), testing::Not(HasSubstr("frame [after]")));
}

TEST_F(Hall, KeysAreMaskedInEveryFormAndLongFramesAreCut) {
  Listen();
  Launch(5, "A");
  Lua("sdk:Login()");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  // The key in its usual escape, in lower case, behind a JSON, a C and an HTML escape, and in a key's member.
  Lua(R"(sdk:SendMessageToHall('echo SECRETport1id%3D %53ECRETport1id%3d \\u0053ECRETport1id= \\x53ECRET2 &#83;ECRET2'))");
  EXPECT_TRUE(Logs("收到大厅消息：echo *** *** *** *** ***"));
  Lua(R"(sdk:SendMessageToHall('{"cmd":"x","OpenKey":"other","param":"%7B%22a%22%3A%22SECRET2%22%7D"}'))");
  // OpenKey is masked for its name, whatever its value and letter case. In param only the key is
  // replaced, and the escapes around it stay as they were written.
  EXPECT_TRUE(Logs(R"(发送请求：{"cmd":"x","OpenKey":"***","param":"%7B%22a%22%3A%22***%22%7D"})"));
  Lua(R"(sdk:pay_test('{"openkey":"\\u0053ECRET2","n":1}'))");
  EXPECT_TRUE(Logs(R"(发送请求：{ "cmd":"pay", "param":"%7b%22openkey%22%3a%22***%22%2c%22n%22%3a1%7d"})"));
  // A base64 key, partly escaped.
  Lua(R"(sdk.Pfkey = 'SECRET+2/x==' sdk:SendMessageToHall('echo SECRET+2%2Fx%3D%3D SECRET+2\\/x=='))");
  EXPECT_TRUE(Logs("收到大厅消息：echo *** ***"));
  Lua("sdk:Pay(params{goodstokenurl = 'http://pay.example/t?x=' .. sdk.Key, sandbox = '0'})");
  EXPECT_TRUE(Logs(" goodstokenurl    http://pay.example/t?x=***"));
  // Masks follow the current value of Pfkey, so it is set back here for the close reason tested at
  // the end.
  Lua("sdk.Pfkey = 'SECRET2' sdk:buy_vip_test(sdk.Key)");
  EXPECT_TRUE(Logs(R"(发送请求： {"cmd":"buy_vip","param":"***"})"));
  EXPECT_TRUE(HallHears(R"(frame [ {"cmd":"buy_vip","param":"SECRETport1id%3d"}])"));

  Lua("sdk:SendMessageToHall('flood 1000000')");
  EXPECT_TRUE(Logs("收到大厅消息：" + std::string(1024, 'x')));
  Lua("sdk:SendMessageToHall('close %53ECRET2')");
  EXPECT_TRUE(Logs("连接关闭：***"));
}

TEST_F(Hall, AKeyBehindOctalAndDecimalEscapesIsMaskedInFrames) {
  Listen();
  Launch(5, "A");
  Lua("sdk:Login()");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  Lua("sdk.Pfkey = 'Zq9'");
  for (const auto& [what, text, layers] : DigitEscapesOf("Zq9")) {
    SCOPED_TRACE(what);
    // The long brackets keep Lua from reading the backslashes, so the escapes reach the frame as
    // built. For example, Z is \90 in decimal, and an octal layer over that gives \134\71\60.
    Lua("sdk:SendMessageToHall([==[echo " + text + " end]==])");
    EXPECT_TRUE(Logs("发送请求：echo *** end"));
    EXPECT_TRUE(Logs("收到大厅消息：echo *** end"));
  }
}

TEST_F(Hall, InitTestsEveryArgumentForEachValue) {
  // A number is made of all the digits in its argument: GameID=5 id=B7port gives 57 for both the
  // game id and the port. The open id is the same text without id=, and it replaces the earlier A.
  // The first argument, the program's path, is tested like the rest.
  const struct {
    std::vector<std::string> arguments;
    int gameId, port;
    const char *openId, *key, *pfkey;
    bool reported;
  } cases[] = {
      {{"/hall/port=8/game", "id=A"}, 0, 8, "A", "", "", true},
      {{"game", "id=A", "GameID=5 id=B7port"}, 57, 57, "GameID=5 B7port", "", "", true},
      // A key is read as nothing else.
      {{"game", "port=5", "-openkey=SECRETid=1port2", "key=SECRETpfkey=x"},
       0,
       5,
       "",
       "-openSECRETid=1port2",
       "key=SECRETx",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    SetLaunchArguments(c.arguments);
    Start(22);
    EXPECT_EQ(
        LuaText("return sdk.GameId .. ' ' .. sdk.Port .. ' ' .. sdk.Openid .. '|' .. sdk.Key .. '|' .. sdk.Pfkey"),
        fmt::format("{} {} {}|{}|{}", c.gameId, c.port, c.openId, c.key, c.pfkey));
    EXPECT_EQ(Heard(), c.reported ? "Init result=true error=初始化成功" : "");
    // Without an open id Init reports no result and leaves only this line.
    if (!c.reported) {
      EXPECT_EQ(TakeLines().back(), "未检查到openid和端口号! 请检查游戏是否配置了websocket启动");
    }
  }
  Lua("sdk:Login()");
  EXPECT_TRUE(Logs(""));
  // The first number does not fit an int, and the second argument mentions port but has no digits
  // at all.
  for (const char* argument : {"port=99999999999", "id=Bport"}) {
    SetLaunchArguments({"game", "id=A", argument});
    Lua("fails('', sdk.Init, sdk) assert(sdk.pay_test == nil)");
  }
  EXPECT_EQ(Heard(), "");
}

TEST_F(Hall, ProgramsAndPagesAreStartedWithoutAShell) {
  const RecordingProgram program(*this, "demo game"), opener(*this, "xdg-open");
  SetLaunchArguments({"game", "key=SECRET; echo $(id)", "two words"});
  Start(5);
  Lua(fmt::format("sdk:start_process('{}') fails('cannot start', sdk.start_process, sdk)", program.path));
  // The game's own arguments are passed on without the program name, one per line, so the
  // semicolon and $(id) arrive as plain text within a single argument.
  EXPECT_EQ(program.TakeArguments(), "key=SECRET; echo $(id)\ntwo words\n");

  OpenUrl("--manual=x:y");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("only http and https")));
  Lua("sdk:big_player_privilege(0) sdk:big_player_privilege(7) sdk:big_player_privilege(3)");
  // Only 3 leads to a page: 0 and 7 leave no call in the opener's record.
  EXPECT_EQ(opener.TakeArguments(),
            "qqgameprotocol:///openembedwebdialog Caption=生日专属特权 Width=700 Height=500 New=1 "
            "Url=https://hall.example.invalid/dawanka2/#/srzstq\n");
  EXPECT_EQ(TakeErrors().size(), 3u);
}

// The system's opener prints the address it is given, password and all: none of it may reach the game's streams, which
// only the log's masks guard.
TEST(Programs, WriteNothingIntoTheGamesOwnStreams) {
  const ScratchFolder folder;
  // The marker file is touched last, so once it exists both echoes have run.
  const std::string opener = folder.Write(
      "bin/xdg-open", "#!/bin/sh\nread line\necho \"opening $1 $line\"\necho \"opening $1\" >&2\ntouch \"$0.done\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // A separate game process is needed to collect its streams. Its PATH puts the folder with the
  // scripted opener first.
  Process client({BuildPath("quorlen"), "--headless", "--mode", "simulate", "--project", SourcePath("sample"), "--data",
                  folder.Path("data"), "--script",
                  folder.Write("start.lua", "Client.Desktop.OpenUrl('https://u:pw@store.example/') print('opened')")},
                 {"PATH=" + folder.Path("bin") + ":/usr/bin:/bin"});
  ASSERT_TRUE(client.WaitForText("opened"));
  // Waits at most 1000 times 10 ms, about 10 seconds.
  for (int wait = 0; wait < 1000 && !std::filesystem::exists(opener + ".done"); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(opener + ".done"));
  client.Signal(SIGTERM);
  client.Wait();
  // The start script prints opened, which does not contain opening, so only the opener's own
  // output could break this check.
  EXPECT_THAT(client.Output() + client.Errors(), testing::Not(HasSubstr("opening")));
}

}  // namespace
}  // namespace quorlen
