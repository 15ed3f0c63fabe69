#include "sdk/pc/sanliuling_game_sdk.h"

#include <set>

#include "core/app/packet_load_setting.h"
#include "platform/base/text.h"
#include "platform/script/byte_buffer.h"

namespace quorlen {
namespace {

constexpr std::string_view kLibrary = "360GameEngine.dll";
constexpr std::string_view kWindowTitle = "Brevault";
constexpr int kGameType = 2, kInAppPayType = 1;

std::set<SanLiuLingGameSDK::Interface> handedOut;

// The library's booleans are ints.
template <class Result = int, class... Args>
Result CallExport(const char* name, Args... args) {
  NativeLibrary::Handle library = NativeLibrary::Find(kLibrary);
  if (!library) library = NativeLibrary::Load(kLibrary);
  if (!library) throw IoError(fmt::format("{} cannot be loaded: {}", kLibrary, NativeLibrary::LastFailure()));
  const auto function = NativeLibrary::Export<Result(Args...)>(library, name);
  if (!function) throw KeyNotFoundError(fmt::format("{} does not export {}", kLibrary, name));
  return function(args...);
}

void* Checked(SanLiuLingGameSDK::Interface ge) {
  if (!handedOut.contains(ge))
    throw InvalidOperationError("there is no engine interface: the 360 SDK is not initialised");
  return reinterpret_cast<void*>(ge);
}

}  // namespace

void SanLiuLingGameSDK::Created() {
  Log::Info("SDK-------360------创建");
  KeepAs("[360GameSDK]");
}

Win32API::Window SanLiuLingGameSDK::GetProcessWnd() {
  for (const Win32API::Window window : DesktopWindows::TopLevel()) {
    const std::string title = DesktopWindows::Title(window);
    Log::Info("---------------获取游戏窗口  3----{}", title);
    if (title == kWindowTitle) return gameMainptrWnd = window;
  }
  return 0;
}

void SanLiuLingGameSDK::DoInit() {
  Log::Info("SDK-------360------初始化");
  StartRoutine(InitSoon());
}

Routine SanLiuLingGameSDK::InitSoon() {
  Log::Info("SDK-------360--等待1秒----初始化");
  co_await WaitForSeconds{1};
  bool initialised = false;
  LogErrors([&] { initialised = InitEngine(); });
  // The start flow waits for this answer, so a failure has one too.
  initialised ? ReportInitialised("Init") : ForAllCallback("Init", {{"result", false}, {"error", "初始化失败"}});
}

bool SanLiuLingGameSDK::InitEngine() {
  Log::Info("SDK-------360--延时1----初始化");
  gameMainptrWnd = GetProcessWnd();
  Log::Info("SDK-------360--延时1----初始化 gameMainptrWnd {}", gameMainptrWnd);
  const std::string gameKey = PacketLoadSetting::Packaged().SanLiuLingGameKey;
  const bool state =
      CallExport("GameEngine_Init_f", gameKey.c_str(), kGameType, reinterpret_cast<void*>(gameMainptrWnd));
  Log::Info("SDK-------360--延时state----初始化   {}", BoolText(state));
  _nativeObject = reinterpret_cast<Interface>(CallExport<void*>("GameEngine_GetInterface_f"));
  if (_nativeObject) handedOut.insert(_nativeObject);
  Log::Info("SDK-------360--延时m_pNativeObject----初始化   {}", _nativeObject);
  if (state) {
    Log::Info("SDK-------360--延时2----初始化成功     ");
  } else {
    Log::Error("{}  -----state--------异常-----m_pNativeObject------ {}", BoolText(state), _nativeObject);
  }
  return state;
}

int SanLiuLingGameSDK::IGetGameParam_f(Interface ge, ByteBuffer* chParam, int iSize) {
  if (iSize < 0 || iSize > (chParam ? chParam->Length() : 0)) throw OutOfRangeError("the size exceeds the buffer");
  return CallExport("IGetGameParam_f", Checked(ge), chParam ? chParam->Data() : nullptr, iSize);
}

bool SanLiuLingGameSDK::BSetPayWndSize_f(Interface ge, int w, int h) {
  return CallExport("BSetPayWndSize_f", Checked(ge), w, h);
}

void SanLiuLingGameSDK::DoLogin() {
  ByteBuffer buffer(std::max(IGetGameParam_f(_nativeObject, nullptr, 0), 0));
  IGetGameParam_f(_nativeObject, &buffer, buffer.Length());
  const std::string login = buffer.ToString().substr(0, buffer.ToString().find('\0'));
  Log::Info("SDK-------360--1----登录:");
  if (login.empty()) return;
  Log::Info("SDK-------360----2--登录");
  ForAllCallback("Login", {{"result", true}, {"LoginMsg", login}});
}

void SanLiuLingGameSDK::DoLogout() {
  if (!CallExport("GameEngine_Release_f", Checked(_nativeObject))) return;
  ForAllCallback("Logout", {{"result", true}, {"error", "注销成功"}});
}

void SanLiuLingGameSDK::DoPay(const SDKParams& args) {
  const auto show = [&](const char* window, auto... keys) {
    CallExport(window, Checked(_nativeObject), CText(args.Text(keys))...);
  };
  if (args.Parse<int>("type") == kInAppPayType) return show("BShowIapPayWnd_f", "chUserID", "chSkey", "chAmount");
  show("BShowMiniPayWnd_f", "chUserID", "chSkey", "chAmount", "chRid", "chPid", "strExtscp", "strPayKey");
}

}  // namespace quorlen
