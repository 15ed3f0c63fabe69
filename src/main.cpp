/*
 * Starts the program: parses the options, starts the engine, launches the first scene or the scene
 * editor, runs the main loop and turns the result into an exit status. `Launch` applies the
 * settings before anything reads them, and a failure in it still passes through `Engine::Run` and
 * `Engine::Stop`.
 */
#include <cstdlib>

#include "assets/patch/patch_start.h"
#include "core/app/packet_load_setting.h"
#include "core/logger/logger_helper.h"
#include "core/startup/app_startup.h"
#include "core/startup/options.h"
#include "core/startup/scene_editing.h"
#include "core/timer/timer_helper.h"
#include "media/audio/sound_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/render/display.h"

namespace quorlen {
namespace {

// Stops at the first setting that fails; those before it stay applied, so the caller must not go
// on.
bool OverrideSettings(const Options& options) {
  PacketLoadSetting& packaged = PacketLoadSetting::Packaged();
  try {
    for (const auto& [field, text] : options.settings) packaged.Set(field, text);
    return true;
  } catch (const FormatError& error) {
    Log::Error("--set {}", error.what());
    return false;
  }
}

// Any name other than the two tested gives `Host`.
AssetPlayMode PlayModeNamed(std::string_view name) {
  return name == "simulate"  ? AssetPlayMode::EditorSimulate
         : name == "offline" ? AssetPlayMode::Offline
                             : AssetPlayMode::Host;
}

void Launch(const Options& options) {
  if (!OverrideSettings(options)) return Application::ForceQuit(Options::kBadUsageStatus);
  Display::SetTitle(PacketLoadSetting::Packaged().WindowTitle);
  if (!options.headless) Display::Open();
  if (options.edit) return EditScene(options);
  if (!options.headless) AudioDevice::Open();
  // These statics are set before the "Launcher" scene loads, so that its code finds them in place.
  AppStartup::scriptFile = options.script;
  PatchManager::projectFolder = options.project;
  if (options.mode) PatchStart::forcedMode = PlayModeNamed(*options.mode);
  // A build that reports errors does so from its first frame.
  if (!PacketLoadSetting::Packaged().ReportErrorUrl.empty()) LoggerHelper::Instance()->Startup();
  Scenes::Load("Launcher");
  TimerHelper::Init();
  SoundHelper::Init();
}

}  // namespace
}  // namespace quorlen

int main(int argc, char** argv) {
  using namespace quorlen;
  Options options;
  // A status here means that there is nothing to run, so the engine is not started.
  if (const std::optional<int> status = options.Parse(argc, argv)) return *status;

  Engine::Start({options.app, options.data, options.arguments, options.step.has_value()});
  if (!LogErrors([&] { Launch(options); })) Application::ForceQuit(EXIT_FAILURE);
  Engine::Run(options.step, options.frames);
  // Taken after the last frame but before `Engine::Stop`, while the display is still there.
  const bool saved =
      !options.screenshot || LogErrors([&] { WriteFileSafely(*options.screenshot, Display::Capture().ToPng()); });
  const int status = Engine::Stop();
  // The engine's own failure takes precedence: with a failed screenshot, status 3 stays 3, but 0
  // becomes `EXIT_FAILURE`.
  return saved || status ? status : EXIT_FAILURE;
}
