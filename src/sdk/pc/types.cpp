#include "platform/script/byte_buffer.h"
#include "sdk/core/describe.h"
#include "sdk/pc/hall_adapter.h"
#include "sdk/pc/launcher_adapter.h"
#include "sdk/pc/rqgame_helper.h"
#include "sdk/pc/sanliuling_game_sdk.h"

namespace quorlen {
namespace {

// clang-format off
const NamedTexts kHallKeys{
    {"INIT", "Init"}, {"RESULT", "result"}, {"ERROR", "error"}, {"LOGIN", "Login"}, {"OPEN_ID", "openid"},
    {"OPEN_KEY", "openkey"}, {"PF_KEY", "pfkey"}, {"LOGOUT", "Logout"}, {"PAY", "Pay"}, {"APP_ID", "appid"},
    {"GOODS_TOKEN_URL", "goodstokenurl"}, {"SNADBOX", "sandbox"}};

const NamedTexts kSanLiuLingKeys{
    {"INIT", "Init"}, {"RESULT", "result"}, {"ERROR", "error"}, {"LOGIN", "Login"}, {"LOGINMSG", "LoginMsg"},
    {"LOGOUT", "Logout"}, {"PAY", "Pay"}, {"PAY_TYPE", "type"}, {"PAY_CHUSERID", "chUserID"}, {"PAY_CHSKEY", "chSkey"},
    {"PAY_CHAMOUNT", "chAmount"}, {"PAY_CHRID", "chRid"}, {"PAY_CHPID", "chPid"}, {"PAY_STREXTSCP", "strExtscp"},
    {"PAY_STRPAYKEY", "strPayKey"}};

const NamedTexts kLauncherKeys{
    {"INIT", "InitSDK"}, {"LOGIN", "Login"}, {"LOGOUT", "Logout"}, {"RESULT", "result"}, {"ERROR", "error"},
    {"UID", "uid"}, {"AUTH_KEY", "auth_key"}, {"PAYMENT", "payment"}};
// clang-format on

void DescribeHall(Types& types) {
  using Hall = HallAdapter;
  types.Add<Hall, SDKBaseBehaviour>("SDK.HallAdapter")
      .Field<&Hall::console_window>("console_window")
      .Field<&Hall::GameId>("GameId")
      .Field<&Hall::Openid>("Openid")
      .Field<&Hall::Key>("Key")
      .Field<&Hall::Pfkey>("Pfkey")
      .Field<&Hall::Port>("Port")
      .Field<&Hall::CommandLine>("CommandLine")
      .Field<&Hall::CommandLineArgs>("CommandLineArgs")
      .Method<&Hall::SendMessageToHall>("SendMessageToHall")
      .Method<&Hall::Close>("Close")
      .Method<&Hall::ReConnect>("ReConnect")
      .Method<&Hall::big_player_privilege>("big_player_privilege");
  AddFamily<Hall>(types, [&](auto type, const HallChannel& channel) {
    AddConstantSet(types, channel.name, ShortName(channel.name) + "ConstKey", kHallKeys);
    if (!channel.hasTestOperations) return;
    type.template Method<&Hall::buy_vip_test>("buy_vip_test")
        .template Method<&Hall::pay_test>("pay_test")
        .template Method<&Hall::custom_msg_test>("custom_msg_test")
        .template Method<&Hall::start_process>("start_process");
  });
}

template <class T>
Type<T> WithWindowSearch(Type<T> type) {
  return type.template Method<&Win32API::EnumWindows>("EnumWindows", Defaults(0))
      .template Method<&Win32API::GetParent>("GetParent")
      .template Method<&Win32API::GetWindowThreadProcessId>("GetWindowThreadProcessId")
      .template Method<&Win32API::SetLastError>("SetLastError")
      .template Method<&T::GetProcessWnd>("GetProcessWnd");
}

void DescribeSanLiuLing(Types& types) {
  using Adapter = SanLiuLingGameSDK;
  constexpr std::string_view kName = "SDK.SanLiuLingGame.SanLiuLingGameSDK";
  WithWindowSearch(types.Add<Adapter, SDKBaseBehaviour>(kName))
      .ReadOnly<&Adapter::gameMainptrWnd>("gameMainptrWnd")
      .Property<&Adapter::NativeObject>("m_pNativeObject")
      .Method<&Adapter::IGetGameParam_f>("IGetGameParam_f")
      .Method<&Adapter::BSetPayWndSize_f>("BSetPayWndSize_f")
      .Method<&Win32API::GetWindowTextLength>("GetWindowTextLength")
      .Method<&Win32API::GetWindowText>("GetWindowText")
      .Method<&Win32API::MessageBox>("MessageBox");
  AddConstantSet(types, kName, "SanLiuLingGameSDKConstKey", kSanLiuLingKeys);
}

void DescribeLauncher(Types& types) {
  using Launcher = LauncherAdapter;
  types.Add<Launcher, SDKBaseBehaviour>("SDK.LauncherAdapter")
      .Property<&Launcher::CommandLine>("CommandLine")
      .Property<&Launcher::CommandLineArgs>("CommandLineArgs")
      .Property<&Launcher::auth_key>("auth_key")
      .Property<&Launcher::uid>("uid")
      .Property<&Launcher::sid>("sid")
      .Property<&Launcher::extraInfo>("extraInfo")
      .Method<&Launcher::GameUserAuthentic>("GameUserAuthentic");
  AddFamily<Launcher>(types, [&](auto, const LauncherChannel& channel) {
    AddConstantSet(types, channel.name, ShortName(channel.name) + "CommandKey", kLauncherKeys);
  });

  types.Add<RQGAMEHelper>("RQGAME.RQGAMEHelper")
      .Method<&RQGAMEHelper::LoadDll>("LoadDll")
      .Method<&RQGAMEHelper::RqcallbackGame>("RqcallbackGame")
      .Method<&RQGAMEHelper::RqUserAuthentic>("RqUserAuthentic")
      .Method<&RQGAMEHelper::RqPay>("RqPay")
      .Method<&RQGAMEHelper::RQIsparameter>("RQIsparameter");
  WithWindowSearch(types.Add<Win32API>("RQGAME.Win32API"))
      .Method<&Win32API::GetModuleHandle>("GetModuleHandle")
      .Method<&Win32API::LoadLibrary>("LoadLibrary")
      .Method<&Win32API::LoadLibraryEx>("LoadLibraryEx", Defaults(0, 0))
      .Method<&Win32API::GetProcAddress>("GetProcAddress")
      .Method<&Win32API::FreeLibrary>("FreeLibrary")
      .Method<&Win32API::MessageBox>("MessageBoxA");
}

const TypeModule kTypes([](Types& types) {
  DescribeHall(types);
  DescribeSanLiuLing(types);
  DescribeLauncher(types);
});

}  // namespace
}  // namespace quorlen
