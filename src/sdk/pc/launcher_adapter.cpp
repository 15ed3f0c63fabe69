#include "sdk/pc/launcher_adapter.h"

#include "platform/base/text.h"
#include "sdk/pc/command_line.h"
#include "sdk/pc/key_mask.h"
#include "sdk/pc/rqgame_helper.h"

namespace quorlen {
namespace {

constexpr std::array<LauncherChannel, 2> kChannels{{
    {.name = "SDK.TaviroPcGame.TaviroPcGameSDK",
     .init = "初始化------------  ",
     .login = "uid===================   ",
     .logout = "退出游戏",
     .pay = "支付参数-----------   ",
     .check = "检测实名认证----------   ",
     .checkFailed = "检测实名认证-未通过---------   ",
     .destroyed = "-----------结束了-----------------"},
    {.name = "SDK.TaviroPcHFGame.TaviroPcHFGameSDK",
     .init = "初始化------TaviroPcHF------  ",
     .login = "uid==========TaviroPcHF=========   ",
     .logout = "TaviroPcHF退出游戏",
     .pay = "支付参数----TaviroPcHF-------   ",
     .check = "检测实名认证----TaviroPcHF------   ",
     .checkFailed = "检测实名认证-未通过---TaviroPcHF------   ",
     .destroyed = "-----------结束了---TaviroPcHF--------------"},
}};

// An argument that carries the user id may carry a key too, and then so does the id that is taken from it: after the
// key's name, or packed behind "|" as in "uid:1|token:t". Only the names of the packed parts are shown.
std::string Packed(const std::optional<std::string>& text) {
  if (!text) return "";
  std::vector<std::string> parts = Split(text->substr(0, std::min(text->find("auth_key:"), text->find("sid:"))), '|');
  for (size_t part = 1; part < parts.size(); ++part) {
    const size_t named = parts[part].find_first_of(":=");
    parts[part] = (named == std::string::npos ? "" : parts[part].substr(0, named + 1)) + "***";
  }
  std::string shown = parts.front();
  for (size_t part = 1; part < parts.size(); ++part) shown += '|' + parts[part];
  return shown;
}

}  // namespace

const std::array<LauncherChannel, 2>& LauncherAdapter::Channels() { return kChannels; }

void LauncherAdapter::DoInit() {
  CommandLine = WholeCommandLine();
  const int code = RQGAMEHelper::RQIsparameter(CommandLine != "");
  Log::Error("{}{}", _channel.init, code);
  if (code == 0) ReportInitialised("InitSDK");
}

void LauncherAdapter::DoLogin() {
  CommandLineArgs = Application::Arguments();
  if (!AnnounceCommandLine(CommandLine != "")) return;
  for (const std::string& argument : Application::Arguments()) ParseArgument(argument);
  // Logged once every argument is read: a key that comes later is masked as well.
  for (const std::string& argument : Application::Arguments()) {
    if (Mentions(argument, "uid:")) Log::Info("{}=====  解析到uid-----{}", Loggable(argument), Loggable(uid));
  }
  if (uid.value_or("").empty() || auth_key.value_or("").empty()) {
    return Log::Info("未检查到uid和sid  --- 请检查游戏是否配置了");
  }
  Log::Info("{}{}", _channel.login, Loggable(uid));
  ForAllCallback("Login", {{"result", true}, {"uid", uid}, {"auth_key", auth_key}});
}

void LauncherAdapter::ParseArgument(const std::string& argument) {
  const auto take = [&](std::string_view mark, std::optional<std::string>& field) {
    if (Mentions(argument, mark)) field = ReplaceAll(argument, mark, "");
  };
  take("auth_key:", auth_key);
  take("uid:", uid);
  take("sid:", sid);
  take("extraInfo:", extraInfo);
}

void LauncherAdapter::DoLogout() {
  Log::Info("{}", _channel.logout);
  RQGAMEHelper::RqcallbackGame();
}

void LauncherAdapter::DoPay(const SDKParams& args) {
  const std::optional<std::string> payment = args.Text("payment");
  Log::Info("{}{}", _channel.pay, Mask()(payment.value_or("")));
  RQGAMEHelper::RqPay(payment);
}

std::string LauncherAdapter::Loggable(const std::optional<std::string>& text) const { return Mask()(Packed(text)); }

KeyMask LauncherAdapter::Mask() const { return KeyMask({auth_key.value_or(""), sid.value_or("")}); }

int LauncherAdapter::GameUserAuthentic() {
  Log::Info("{}{}", _channel.check, Loggable(uid));
  const int code = RQGAMEHelper::RqUserAuthentic(Win32API::GetProcessWnd(), uid);
  if (code == 0 || code == 3) {
    Log::Info("{}{}", _channel.checkFailed, code);
    DoLogout();
  }
  return code;
}

void LauncherAdapter::Destroyed() {
  Log::Info("{}", _channel.destroyed);
  DoLogout();
}

}  // namespace quorlen
