#include "sdk/pc/hall_adapter.h"

#include <filesystem>

#include "core/app/packet_load_setting.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/device/native_library.h"
#include "platform/device/programs.h"
#include "sdk/pc/command_line.h"
#include "sdk/pc/key_mask.h"

namespace quorlen {
namespace {

constexpr std::array<HallChannel, 3> kChannels{{
    {"SDK.QQGame.QQGameSDK", "[QQGameSDK]", &PacketLoadSetting::QQHallAppId, true},
    {"SDK.TaviroPCQQGame.TaviroPCQQGameSDK", "[TaviroPCQQGameSDK]", &PacketLoadSetting::PCQQHallAppId},
    {"SDK.RusvanPCQQGame.RusvanPCQQGameSDK", "[RusvanPCQQGameSDK]", &PacketLoadSetting::PCQQHallAppId},
}};

constexpr struct {
  std::string_view caption, code;
} kPrivilegePages[] = {{"游券礼包特权", "yqlbtq"}, {"高阶玩咖特权", "gjwktq"}, {"生日专属特权", "srzstq"},
                       {"专属服务特权", "zsfwtq"}, {"充值共享特权", "czgxtq"}, {"特权获取说明", "tqhqsm"}};

std::string Escape(std::string_view text, std::string_view reserved, std::string_view blank) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (c == ' ') {
      escaped += blank;
    } else if (c < 0x20 || c > 0x7e || reserved.find(c) != reserved.npos) {
      escaped += fmt::format("%{:02x}", c);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string EscapeParameter(std::string_view text) { return Escape(text, R"(@&;:<>=?"'/\!#%+$,{}|^[]`)", "+"); }
std::string EscapePathSegment(std::string_view text) { return Escape(text, R"(<>?"/\#%{}|^[]`)", "%20"); }

std::string PayFrame(std::string_view parameter) {
  return fmt::format(R"({{ "cmd":"pay", "param":"{}"}})", EscapeParameter(parameter));
}

constexpr size_t kShownFrameBytes = 1 << 10;

std::string Digits(std::string text) {
  std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
  return text;
}

}  // namespace

const std::array<HallChannel, 3>& HallAdapter::Channels() { return kChannels; }

void HallAdapter::DoInit() {
  CommandLine = WholeCommandLine();
  CommandLineArgs = Application::Arguments();
  if (!AnnounceCommandLine(!CommandLine.empty())) return;
  for (const std::string& argument : Application::Arguments()) ParseArgument(argument);
  if (Port == 0 || Openid.empty()) return Log::Info("未检查到openid和端口号! 请检查游戏是否配置了websocket启动");
  ReportInitialised("Init");
}

// Names are found anywhere in an argument, and each test is made apart from the others. One that carries a key is
// tested for nothing else, whatever letters the key happens to have: the other values are logged.
void HallAdapter::ParseArgument(const std::string& argument) {
  if (Mentions(argument, "key=")) {
    const bool isPfkey = Mentions(argument, "pfkey=");
    (isPfkey ? Pfkey : Key) = ReplaceAll(argument, isPfkey ? "pfkey=" : "key=", "");
    return;
  }
  if (Mentions(argument, "GameID")) {
    GameId = ParseInt(Digits(argument));
    Log::Info("解析到Gameid={}", GameId);
  }
  if (Mentions(argument, "port")) {
    Port = ParseInt(Digits(argument));
    Log::Info("解析到port={}", Digits(argument));
  }
  if (Mentions(argument, "id=")) {
    Openid = ReplaceAll(argument, "id=", "");
    Log::Info("解析到Openid={}", Openid);
  }
}

void HallAdapter::DoLogin() {
  const std::string url = fmt::format("ws://localhost:{}/websocket/{}", Port, EscapePathSegment(Openid));
  Log::Info("Url={}", url);
  WebSocket::Handlers handlers;
  handlers.opened = [self = Ref(this)] {
    if (self) self->OnOpen();
  };
  handlers.received = [self = Ref(this)](const std::string& text) {
    if (self) Log::Info("收到大厅消息：{}", self->Mask()(text, kShownFrameBytes));
  };
  handlers.closed = [self = Ref(this)](int, const std::string& reason) {
    if (self) Log::Info("连接关闭：{}", self->Mask()(reason));
  };
  handlers.failed = [self = Ref(this)](const std::string&, const std::optional<WebSocket::Response>& response) {
    if (!self) return;
    if (!response) return Log::Info("");
    Log::Info("Status Code from Server: {} and Message: {}", response->status,
              self->Mask()(response->message, kShownFrameBytes));
  };
  _webSocket = WebSocket::Open(url, std::move(handlers));
}

void HallAdapter::OnOpen() {
  Log::Info("------------OnOpen--------------------");
  Log::Info("连接建立成功");
  ForAllCallback("Login", {{"result", true}, {"openid", Openid}, {"openkey", Key}, {"pfkey", Pfkey}});
}

void HallAdapter::ReConnect() {
  if (!IsConnected()) DoLogin();
}

void HallAdapter::DoLogout() {
  Close();
  Application::Quit();
}

void HallAdapter::Close() {
  if (!IsConnected()) return;
  SendMessageToHall("{'cmd':'game_exit'}");
  if (const std::shared_ptr<WebSocket> connection = std::exchange(_webSocket, nullptr)) connection->Close();
}

void HallAdapter::DoPay(const SDKParams& args) {
  const std::string goodsTokenUrl = args.Text("goodstokenurl").value_or("");
  const int sandbox = args.Parse<int>("sandbox");
  const Json parameter = Json::Members{{"action", "buy"},
                                       {"appid", PacketLoadSetting::Packaged().*_channel.appId},
                                       {"goodstokenurl", goodsTokenUrl},
                                       {"sandbox", sandbox},
                                       {"openid", Openid},
                                       {"openkey", Key}};
  Log::Info(" goodstokenurl    {}", Mask()(goodsTokenUrl));
  Log::Info(" sandboxVal    {}", sandbox);
  Send(PayFrame(parameter.Dump()));
}

bool HallAdapter::Send(std::string frame) {
  if (!IsConnected()) {
    Log::Info("连接已断开，消息发送失败");
    return false;
  }
  _webSocket->Send(std::move(frame));
  return true;
}

void HallAdapter::SendMessageToHall(const std::string& cmd) { SendLogged(cmd, cmd); }

void HallAdapter::SendLogged(const std::string& frame, const std::string& shown) {
  const std::string logged = Mask()(shown);
  Log::Info("-------SendMessageToHall----{}", logged);
  if (Send(frame)) Log::Info("发送请求：{}", logged);
}

KeyMask HallAdapter::Mask() const { return KeyMask({Key, Pfkey}); }

void HallAdapter::big_player_privilege(int type) const {
  Log::Error("大玩咖特权----------2------------");
  if (type < 1 || type > std::ssize(kPrivilegePages)) return;
  const auto& [caption, code] = kPrivilegePages[type - 1];
  OpenUrlOfScheme(
      fmt::format("qqgameprotocol:///openembedwebdialog Caption={} Width=700 Height=500 New=1 Url={}/dawanka2/#/{}",
                  caption, PacketLoadSetting::Packaged().HallPrivilegeUrl, code),
      "qqgameprotocol");
}

// The log shows the frame made of the text with its keys masked, which no search of the escaped text could find in all
// their forms.
void HallAdapter::buy_vip_test(const std::string& text) {
  const auto frame = [](std::string_view param) {
    return fmt::format(R"( {{"cmd":"buy_vip","param":"{}"}})", EscapeParameter(param));
  };
  SendLogged(frame(text), frame(Mask()(text)));
}

void HallAdapter::pay_test(const std::string& text) { SendLogged(PayFrame(text), PayFrame(Mask()(text))); }

void HallAdapter::custom_msg_test(const std::optional<std::string>& text) {
  if (text && !text->empty()) return SendMessageToHall(*text);
  const Json url = PacketLoadSetting::Packaged().HallTestPageUrl;
  SendMessageToHall(fmt::format(R"({{"cmd":"open_web", "url":{}}})", url.Dump()));
}

void HallAdapter::start_process(const std::optional<std::string>& path) const {
  const bool given = path && !path->empty();
  const std::string program = given ? *path : std::filesystem::current_path().string() + "\\QQGameDemo.exe";
  Log::Info("启动应用：{}", program);
  StartProgram(NativePath(program), {CommandLineArgs.begin() + !CommandLineArgs.empty(), CommandLineArgs.end()});
}

}  // namespace quorlen
