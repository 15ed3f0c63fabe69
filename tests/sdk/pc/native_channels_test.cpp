#include "platform/device/native_library.h"
#include "platform/render/display.h"
#include "sdk/channel_test.h"
#include "sdk/pc/digit_escapes.h"

namespace quorlen {
namespace {

struct NativeChannels : ChannelTest {
  // Runs the script first, then takes the record and leaves it empty. What the library was called
  // with since the last take is therefore included, also calls made while the channel started.
  std::string Calls(std::string_view script = "") {
    Lua(script);
    std::string calls;
    NativeLibrary::Export<void(std::string*)>(NativeLibrary::Find(library), "TakeCalls")(&calls);
    return calls;
  }
  // The result stays in force for each later call that the library records, until it is set again.
  void SetResult(int result) { NativeLibrary::Export<void(int)>(NativeLibrary::Find(library), "SetResult")(result); }

  // Names the library whose record and result the helpers reach. The launcher's tests change it
  // before they call them.
  std::string library = "360GameEngine.dll";
};

// The title has 8 letters, which the window checks further down count on.
TEST_F(NativeChannels, The360PlatformRunsASession) {
  Display::SetTitle("Brevault");
  Display::Open(true);
  Settings().SanLiuLingGameKey = "gkey";
  Start(10);
  Lua(R"(
    fails("not initialised", sdk.Login, sdk)
    fails("not initialised", sdk.Logout, sdk)
    fails("not initialised", sdk.Pay, sdk, params{type = "1"}))");
  // After 0.3 seconds of game time nothing has been heard yet, so the calls above were made while
  // the start was still under way.
  Frames(1, 0.3);
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(AwaitResult(), "Init result=true error=初始化成功");
  // The first order's type opens the window that takes user, key and amount. The second opens the
  // one that also takes the rest, where the order's missing field is recorded as "null". The order
  // without a type raises an error and adds no call. "init" comes from the start, as nothing took
  // the record before.
  EXPECT_EQ(Calls(R"(
    local order = params{type = "1", chUserID = "u", chSkey = "SECRET", chAmount = "6", chRid = "r", strExtscp = "e",
                         strPayKey = "SECRET2"}
    sdk:Login()
    sdk:Pay(order)
    order:Set("type", "2")
    sdk:Pay(order)
    fails("type", sdk.Pay, sdk, params{})
    sdk:Logout())"),
            "init gkey 2 window;iap u SECRET 6;mini u SECRET 6 r null e SECRET2;release;");
  // The library fills the login buffer without a closing zero, so this text also shows that
  // nothing is lost or added at its end.
  EXPECT_EQ(Heard(), "Login result=true LoginMsg=qid=1&sign=SECRET; Logout result=true error=注销成功");

  Lua(R"(
    local api, buffer = Client.SanLiuLingGameSDK, Client.ByteBuffer(5)
    local window = api.GetProcessWnd()
    assert(window ~= 0 and window == Client.Win32API.GetProcessWnd() and api.GetWindowTextLength(window) == 8)
    assert(api.GetWindowText(window, buffer, 99) == 4 and buffer:ToString() == "Brev\0")
    assert(api.EnumWindows(function(seen, parameter) return seen ~= window or parameter ~= 7 end, 7) == false)
    fails("not initialised", api.IGetGameParam_f, 4096, nil, 0)
    fails("exceeds", api.IGetGameParam_f, sdk.m_pNativeObject, buffer, 6)
    fails("does not export", api.BSetPayWndSize_f, sdk.m_pNativeObject, 1, 1))");

  // From here the library gives no interface and an empty login, so the second Init has to fail.
  SetResult(0);
  Lua("sdk:Login() sdk:Logout() sdk:Init()");
  EXPECT_EQ(AwaitResult(), "Init result=false error=初始化失败");
  EXPECT_THAT(TakeErrors(), ElementsAre("False  -----state--------异常-----m_pNativeObject------ 0"));
}

TEST_F(NativeChannels, A360LibraryThatCannotServeFailsTheInit) {
  // Another library under that name hides the real stand-in.
  const std::string path = scratch.Path("lib360GameEngine.so");
  ASSERT_EQ(symlink(BuildPath("tests/sdk/pc/dll/RqGameLauncher.so").c_str(), path.c_str()), 0);
  // Loaded before the start, so that the channel finds this one by name. It loads well but lacks
  // the exports, which is a different failure from a missing file.
  ASSERT_NE(NativeLibrary::Load(path), 0);
  Start(10);
  EXPECT_EQ(AwaitResult(), "Init result=false error=初始化失败");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("does not export GameEngine_Init_f")));
}

TEST_F(NativeChannels, TheLauncherRunsASession) {
  library = "RqGameLauncher.dll";
  // The checks below want uid 42 and sid SECRET2, so the second argument, which names both in one
  // text, must not settle either. The doubled "uid:" is dropped as well.
  SetLaunchArguments({BuildPath("tests/sdk/pc/game\\vmtqpc.exe"), "uid:0,SECRET2 sid:SECRET0", "uid:uid:42",
                      "auth_key:SECRET", "sid:SECRET2", "extraInfo:x"});
  Start(21);
  EXPECT_EQ(Calls("sdk:Login() sdk:Pay(params{payment = 'a=SECRET&s=SECRET2'}) sdk:Logout()"),
            "parameter 1;pay a=SECRET&s=SECRET2;start;");
  // The first argument's key is masked although the keys come later.
  EXPECT_THAT(TakeLines(),
              AllOf(Contains("支付参数-----------   a=***&s=***"), testing::Each(testing::Not(HasSubstr("SECRET")))));
  EXPECT_EQ(Heard(), "InitSDK result=true error=初始化成功; Login result=true uid=42 auth_key=SECRET");
  EXPECT_EQ(LuaText("return sdk.sid .. sdk.extraInfo"), "SECRET2x");

  // The result 1 ends with the check, while 0 and 3 also start the launcher.
  for (const auto& [code, calls] : {std::pair(0, "check 42;start;"), {3, "check 42;start;"}, {1, "check 42;"}}) {
    SetResult(code);
    EXPECT_EQ(Calls(fmt::format("assert(sdk:GameUserAuthentic() == {})", code)), calls);
  }
  EXPECT_EQ(Calls("sdk.gameObject:DestroyImmediate()"), "start;");
  // A start that works is logged among the errors too, with 0 at its end.
  EXPECT_THAT(TakeErrors(), ElementsAre("初始化------------  0"));
}

TEST_F(NativeChannels, TheLauncherMasksKeysOfAnyLengthAndPackedTokens) {
  library = "RqGameLauncher.dll";
  SetLaunchArguments(
      {BuildPath("tests/sdk/pc/game\\vmtqpc.exe"), "uid:42|token:SECRET|SECRET3", "auth_key:Zq9x1", "sid:Zq+Wx/Yv=="});
  Start(21);
  // Lua turns each "\\" into one backslash, so the library gets \132q9x1 and \90q9x1. Both spell
  // the key Zq9x1, as Z is 90, or 132 in octal.
  EXPECT_EQ(Calls(R"(sdk:Login()
                     sdk:Pay(params{payment = 'auth:Zq9x1&s=Zq+Wx/Yv%3D%3D&t=Zq+Wx\\/Yv==&o=\\132q9x1&d=\\90q9x1'})
                     sdk:GameUserAuthentic())"),
            "parameter 1;pay auth:Zq9x1&s=Zq+Wx/Yv%3D%3D&t=Zq+Wx\\/Yv==&o=\\132q9x1&d=\\90q9x1;"
            "check 42|token:SECRET|SECRET3;");
  const std::vector<std::string> lines = TakeLines();
  EXPECT_THAT(lines,
              AllOf(Contains("uid:42|token:***|***=====  解析到uid-----42|token:***|***"),
                    Contains("uid===================   42|token:***|***"),
                    Contains("检测实名认证----------   42|token:***|***"),
                    Contains("支付参数-----------   auth:***&s=***&t=***&o=***&d=***"),
                    testing::Each(testing::Not(HasSubstr("Zq9x1"))), testing::Each(testing::Not(HasSubstr("Zq+")))));
  EXPECT_EQ(Heard(),
            "InitSDK result=true error=初始化成功; Login result=true uid=42|token:SECRET|SECRET3 auth_key=Zq9x1");
  TakeErrors();
}

TEST_F(NativeChannels, TheLaunchersPayLineMasksAKeyBehindOctalAndDecimalEscapes) {
  library = "RqGameLauncher.dll";
  SetLaunchArguments({BuildPath("tests/sdk/pc/game\\vmtqpc.exe"), "uid:42", "auth_key:Zq9x1"});
  Start(21);
  Lua("sdk:Login()");
  for (const auto& [what, text, layers] : DigitEscapesOf("Zq9x1")) {
    SCOPED_TRACE(what);
    // The long brackets keep Lua from reading the backslashes, so the escapes reach the payment as
    // they are.
    Calls("sdk:Pay(params{payment = [==[a=" + text + "&b=1]==]})");
    EXPECT_THAT(TakeLines(), Contains("支付参数-----------   a=***&b=1"));
  }
  TakeErrors();
}

TEST_F(NativeChannels, TheLauncherFallsBackToTheSettingsPath) {
  SetLaunchArguments({BuildPath("tests/sdk/pc/sdk_pc_tests"), "uid:42"});
  Start(23);
  EXPECT_THAT(TakeErrors(), ElementsAre("初始化------------  -1"));
  // Without a library, Login and Pay pass without an event, and the check of the user gives -1.
  Lua("sdk:Login() sdk:Pay(params{}) assert(sdk:GameUserAuthentic() == -1)");
  EXPECT_THAT(TakeLines(), testing::Not(Contains("退出游戏")));
  EXPECT_EQ(Heard(), "");

  Settings().LauncherLibraryPath = BuildPath("tests/sdk/pc/dll/RqGameLauncher.dll");
  // The second component starts once the path is set. Module names match in any case, an address
  // beside the handle finds no export, and one FreeLibrary is enough for the name to be gone.
  Lua(R"(
    Client.SceneObject("Second"):AddComponent(Client.TaviroPcHFGameSDK):Init()
    local api = Client.Win32API
    local module = api.GetModuleHandle("rqgamelauncher.DLL")
    assert(module ~= 0 and api.GetProcAddress(module, "RQ_Pay") ~= 0 and api.GetProcAddress(module + 1, "RQ_Pay") == 0)
    assert(api.LoadLibrary("") == 0 and api.LoadLibrary("Missing.dll") == 0 and not api.FreeLibrary(-1))
    assert(api.FreeLibrary(module) and api.GetModuleHandle("RqGameLauncher.dll") == 0))");
  EXPECT_THAT(TakeErrors(), ElementsAre("初始化------TaviroPcHF------  0"));
}

}  // namespace
}  // namespace quorlen
