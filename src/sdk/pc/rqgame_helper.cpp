#include "sdk/pc/rqgame_helper.h"

#include "core/app/packet_load_setting.h"
#include "platform/engine/application.h"

namespace quorlen {
namespace {

constexpr int kMissing = -1;

std::optional<std::string> PathBesideProgram() {
  if (Application::Arguments().empty()) return std::nullopt;
  const std::string& program = Application::Arguments().front();
  for (const std::string_view ending : {"game/vmtqpc.exe", "game/vmtqpc"}) {
    if (NativePath(program).ends_with(ending)) {
      return program.substr(0, program.size() - ending.size()) + "dll\\RqGameLauncher.dll";
    }
  }
  return std::nullopt;
}

template <class... Args>
std::optional<int> CallExport(const char* name, Args... args) {
  const auto function = NativeLibrary::Export<int(Args...)>(RQGAMEHelper::LoadDll(), name);
  return function ? std::optional(function(args...)) : std::nullopt;
}

}  // namespace

Win32API::Module RQGAMEHelper::LoadDll() {
  if (const Win32API::Module loaded = NativeLibrary::Find("RqGameLauncher.dll")) return loaded;
  const std::optional<std::string> beside = PathBesideProgram();
  if (beside) Log::Info("路径   1 {}", *beside);
  const std::string path = beside ? *beside : PacketLoadSetting::Packaged().LauncherLibraryPath;
  Log::Info("路径  2  {}", path);
  return NativeLibrary::Load(path);
}

int RQGAMEHelper::RqcallbackGame() { return CallExport("RQ_Start").value_or(kMissing); }

int RQGAMEHelper::RqUserAuthentic(Win32API::Window hWnd, const Win32API::Text& uid) {
  return CallExport("RQ_UserAuthentic", reinterpret_cast<void*>(hWnd), CText(uid)).value_or(kMissing);
}

int RQGAMEHelper::RqPay(const Win32API::Text& payment) {
  return CallExport("RQ_Pay", CText(payment)).value_or(kMissing);
}

int RQGAMEHelper::RQIsparameter(int num) { return CallExport("RQ_Isparameter", num) ? 0 : kMissing; }

}  // namespace quorlen
