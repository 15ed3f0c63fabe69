/*
 * Drives the main scene's life from creation to shutdown. `Created` prepares the services and the
 * quit handling, the first frame runs the start script, and `Update` watches for Escape. The
 * script's first two results become the quit and Escape callbacks. Both the quitting event and
 * destruction lead to the quit callback, whichever comes first.
 */
#include "core/startup/app_startup.h"

#include <cstdlib>

#include "core/app/app_const.h"
#include "core/app/global.h"
#include "core/localization/localization_manager.h"
#include "core/thread/thread_utilitys.h"
#include "lua/host/lua_service.h"
#include "lua/host/lua_service_starup.h"
#include "platform/base/files.h"
#include "platform/base/system.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/tween/tweens.h"
#include "sdk/core/game_sdk.h"

namespace quorlen {
namespace {

bool IsAgency(AppConst::EnumGameAgency agency) { return AppConst::GameAgencyId == static_cast<int>(agency); }

// Gives an empty function when the script returned too few values or something other than a
// function, so both callbacks are optional.
ScriptFunction FunctionAt(const LuaService::Results& results, size_t index) {
  const auto* function = index < results.size() ? results[index].If<ScriptFunction>() : nullptr;
  return function ? *function : nullptr;
}

}  // namespace

std::string AppStartup::GetIP() {
  std::string last;
  for (const NetworkAddress& address : NetworkAddresses()) {
    Log::Info("{}{}", address.isIpv6 ? "IPV6:" : "IPV4:", address.text);
    last = address.text;
  }
  return last;
}

void AppStartup::QuitGame() {
  Log::Info("QuitGame  ");
  if (!IsAgency(AppConst::EnumGameAgency::UCGame)) return Application::Quit();
  // This channel's own exit flow ends the game.
  if (!GameSDK::SDK()) throw InvalidOperationError("the channel cannot exit before GameSDK.Init");
  GameSDK::SDK()->Uninit();
}

void AppStartup::Created() {
  Tweens::Init();
  Application::targetFrameRate = AppConst::GameFrameRate;
  LocalizationManager::getInstance()->Init(false);
  Owner().AddComponent<LuaServiceStarup>();
  Global::Init(*this);
  // Must be set before `InstallQuitGuard`, which copies it as the start of the visit.
  timeStartCount = Time::RealSinceStartup();
  _quitting = Application::OnQuitting().Subscribe([this] { CallQuitCallback(); });
  if (IsAgency(AppConst::EnumGameAgency::TaviroPCQQGame)) InstallQuitGuard();
}

// This channel wants a player's first visit to last three minutes.
void AppStartup::InstallQuitGuard() const {
  constexpr double kFirstVisitSeconds = 180;
  static constexpr const char* kPreference = "WantsToQuit";
  const int visited = Preferences::GetInt(kPreference);
  Log::Info("--------是不是第一次-------{}", visited);
  if (visited != 0) return;
  // Captures the start time by value, not `this`, so the handler does not depend on this object's
  // life. After 100 seconds it answers false and stores nothing; after 200 it stores 1 and answers
  // true, and later launches return above without a guard.
  Application::wantsToQuit = [start = timeStartCount] {
    const double elapsed = Time::RealSinceStartup() - start;
    const bool longEnough = Time::HasReached(elapsed, kFirstVisitSeconds);
    Log::Info("{}  第一次进入时间够不够：{}", BoolText(longEnough), static_cast<float>(elapsed));
    if (longEnough) Preferences::SetInt(kPreference, 1);
    return longEnough;
  };
}

// On failure of `scriptFile` both callbacks stay empty and the process ends with a failure status.
// An error from the packaged start script is not caught here.
void AppStartup::RunScript() {
  LuaService::Results results;
  if (!scriptFile) {
    results = LuaService::DoFile(_startScriptName);
  } else if (!LogErrors([&] { results = LuaService::DoString(ReadFile(*scriptFile, Pipes::Read), *scriptFile); })) {
    // Nothing else would end a run that was handed a script to run.
    return Application::ForceQuit(EXIT_FAILURE);
  }
  _onQuitGame = FunctionAt(results, 0);
  _onClickEsc = FunctionAt(results, 1);
}

void AppStartup::Update() {
  ThreadUtilitys::OnGameUpdate();
  if (Input::GetKeyDown(Key::Escape) && _onClickEsc.IsAlive()) _onClickEsc.Call();
}

void AppStartup::CallQuitCallback() {
  // Emptied before the call, so a second or nested call finds nothing to run.
  const ScriptFunction callback = std::exchange(_onQuitGame, nullptr);
  if (callback.IsAlive()) LogErrors([&] { callback.Call(); });
}

void AppStartup::Destroyed() {
  // Runs while the services still exist, and logs a script error instead of letting it skip the
  // cleanup. The second collection can take what only the services were holding.
  CallQuitCallback();
  LuaService::FullGc();
  Services::ClearAllServices();
  LuaService::FullGc();
}

}  // namespace quorlen
