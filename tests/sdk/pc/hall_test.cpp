#include "platform/device/programs.h"
#include "sdk/channel_test.h"
#include "sdk/recording_program.h"
#include "support/process.h"

namespace quorlen {
namespace {

struct Hall : ChannelTest {
  void Launch(int agency, const std::string& openId) {
    SetLaunchArguments({"/export/id=/report/game", "GameID=123", fmt::format("port={}", port), "id=" + openId,
                        "key=SECRETport1id=", "pfkey=SECRET2"});
    Start(agency);
    EXPECT_EQ(Heard(), "Init result=true error=初始化成功");
  }
  void Listen() {
    hall.emplace(std::vector{std::string("/usr/bin/python3"), SourcePath("tests/sdk/pc/stand_ins/hall.py"),
                             std::to_string(port)});
    ASSERT_TRUE(hall->WaitForText("listening"));
  }
  bool HallHears(const std::string& text) {
    return RunUntil([&] { return hall->Output().find(text) != std::string::npos; });
  }
  bool Logs(const std::string& line) {
    return RunUntil([&] { return std::ranges::count(TakeLines(), line) > 0; });
  }

  const int port = FreePort();
  std::optional<Process> hall;
};

TEST_F(Hall, ASessionRunsOnEveryChannel) {
  Listen();
  Settings().QQHallAppId = 11;
  Settings().PCQQHallAppId = 22;
  for (const auto& [agency, appId] : {std::pair(5, 11), {22, 22}, {37, 22}}) {
    SCOPED_TRACE(agency);
    Launch(agency, fmt::format("A{}", agency));
    Lua("assert(sdk.GameId == 123) sdk:Login()");
    EXPECT_EQ(AwaitResult(), fmt::format("Login result=true openid=A{} openkey=SECRETport1id= pfkey=SECRET2", agency));
    EXPECT_TRUE(Logs("收到大厅消息：welcome"));
    Lua(R"(sdk:Pay(params{goodstokenurl = '/v3?a=宝 "b', sandbox = "1"}))");
    EXPECT_TRUE(HallHears(fmt::format(
        "frame [{{ \"cmd\":\"pay\", \"param\":\"%7b%22action%22%3a%22buy%22%2c%22appid%22%3a{1}"
        "%2c%22goodstokenurl%22%3a%22%2fv3%3fa%3d%e5%ae%9d+%5c%22b%22%2c%22sandbox%22%3a1%2c%22openid%22%3a%22A{0}%22"
        "%2c%22openkey%22%3a%22SECRETport1id%3d%22%7d\"}}]",
        agency, appId)))
        << hall->Output();
    EXPECT_TRUE(HallHears(fmt::format("path /websocket/A{}\n", agency)));
  }

  Lua("sdk:SendMessageToHall('SECRETport1id%3d') sdk:SendMessageToHall('echo ' .. sdk.Key .. ' ' .. sdk.Pfkey)");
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
  EXPECT_TRUE(Logs(""));
  Lua("sdk:Pay(params{sandbox = '0'}) fails('sandbox', sdk.Pay, sdk, params{})");
  EXPECT_EQ(TakeLines().back(), "连接已断开，消息发送失败");
  Listen();
  Lua("sdk:ReConnect()");
  EXPECT_TRUE(Logs("Status Code from Server: 403 and Message: Forbidden"));
  EXPECT_EQ(Heard(), "");

  Lua(R"(sdk.Openid = "a/../b c\r\n?" sdk:ReConnect())");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  EXPECT_TRUE(HallHears("path /websocket/a%2f..%2fb%20c%0d%0a%3f\n"));
  Lua("sdk:ReConnect() sdk:buy_vip_test('a b') sdk:custom_msg_test('drop me')");
  EXPECT_TRUE(Logs("连接关闭：dropped"));
  EXPECT_TRUE(HallHears(R"(frame [ {"cmd":"buy_vip","param":"a+b"}])"));
  EXPECT_EQ(Heard(), "");

  Lua("sdk:ReConnect()");
  EXPECT_THAT(AwaitResult(), HasSubstr("Login result=true"));
  Stop();
  EXPECT_TRUE(hall->WaitForText("frame [{'cmd':'game_exit'}]"));
}

TEST_F(Hall, InitNeedsAPortAndAnOpenId) {
  SetLaunchArguments({"game", "id=A", "id=Bport", "-openkey=SECRETid=1"});
  Start(22);
  EXPECT_EQ(LuaText("return sdk.Openid"), "Bport");
  EXPECT_EQ(TakeLines().back(), "未检查到openid和端口号! 请检查游戏是否配置了websocket启动");
  Lua("sdk:Login()");
  EXPECT_TRUE(Logs(""));
  SetLaunchArguments({"game", "id=A", "port=99999999999"});
  Lua("fails('does not fit', sdk.Init, sdk) assert(sdk.pay_test == nil)");
  EXPECT_EQ(Heard(), "");
}

TEST_F(Hall, ProgramsAndPagesAreStartedWithoutAShell) {
  const RecordingProgram program(*this, "demo game"), opener(*this, "xdg-open");
  SetLaunchArguments({"game", "key=SECRET; echo $(id)", "two words"});
  Start(5);
  Lua(fmt::format("sdk:start_process('{}') fails('cannot start', sdk.start_process, sdk)", program.path));
  EXPECT_EQ(program.TakeArguments(), "key=SECRET; echo $(id)\ntwo words\n");

  OpenUrl("--manual=x:y");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not an address")));
  Lua("sdk:big_player_privilege(0) sdk:big_player_privilege(7) sdk:big_player_privilege(3)");
  EXPECT_EQ(opener.TakeArguments(),
            "qqgameprotocol:///openembedwebdialog Caption=生日专属特权 Width=700 Height=500 New=1 "
            "Url=https://hall.example.invalid/dawanka2/#/srzstq\n");
  EXPECT_EQ(TakeErrors().size(), 3u);
}

}  // namespace
}  // namespace quorlen
