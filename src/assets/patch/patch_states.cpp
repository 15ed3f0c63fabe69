/*
 * Takes the game from launch to the main scene as a chain of states, each running one coroutine
 * that is stopped when the state is left. A step that succeeds changes to the next state. A step
 * that fails, or needs the player's consent, sends the window a message and ends, and the flow
 * rests until a user message makes `PatchManager` enter a state again. The states hand on the
 * local version, the host's version and the downloader through `PatchManager`, so their order
 * matters.
 */
#include "assets/patch/patch_states.h"

#include <cstdlib>

#include "assets/patch/background_download.h"
#include "assets/patch/bundle_services.h"
#include "assets/patch/patch_manager.h"
#include "assets/patch/patch_messages.h"
#include "assets/service/asset_package_manager.h"
#include "core/app/packet_load_setting.h"
#include "core/localization/localization_manager.h"
#include "net/http_helper.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/scenes.h"
#include "sdk/core/game_sdk.h"

namespace quorlen {
namespace {

using Events = PatchEventDefine;

// Long enough for the window to show the step.
constexpr double kPause = 0.1;
constexpr double kTimeout = 60;
// An address list, or a store address, needs no more. A longer file is taken as a damaged one.
constexpr size_t kMaxLaunchFileSize = 4 << 10;

// Not checked for null: the states run inside the manager's own machine, so the module exists by
// then.
PatchManager& Manager() { return *PatchManager::Instance(); }

AssetPackage& Package() { return AssetPackage::GetOrCreate(AssetPackageManager::kPackageName); }

void Announce(const char* tips) { Events::PatchStatesChange::SendEventMessage(tips); }

// Logs the cause because the message does not carry it. `Failure` must be a message without
// fields.
template <class Failure>
void Report(const std::string& error) {
  Log::Warning("{}", Log::Excerpt(error));
  Failure::SendEventMessage();
}

struct LaunchFile : Operation {
  // Empty for a file that could not be fetched.
  std::string text;
};

// Finishes on failure too, with `text` left empty, so the waiting state always gets past a failed
// fetch. The callback shares ownership of the result until it has been filled.
std::shared_ptr<LaunchFile> FetchLaunchFile(const std::string& url) {
  const auto file = std::make_shared<LaunchFile>();
  HttpHelper::ReadUrlText(url, kMaxLaunchFileSize, [file](const std::string& text) {
    if (text != HttpHelper::kError) file->text = text;
    file->Finish();
  });
  return file;
}

// Done at the channel's first answer, whatever that is.
Routine StartChannelSdk() {
  const auto answered = std::make_shared<Operation>();
  const auto listener = std::make_shared<SDKAllCallback>();
  // The callback is stored in the very listener it has to remove, so it holds that listener
  // weakly; a shared pointer would form a cycle that is never freed. The coroutine's own
  // `listener` keeps it alive during the wait.
  const SDKAllCallback callback = [answered, self = std::weak_ptr(listener)](const std::string& api,
                                                                             const std::shared_ptr<SDKResult>& result) {
    Log::Info("CallBack360-------------result  {}", result ? result->Get("result").ToString() : "");
    Log::Info("CallBack360-------------api  {}", api);
    if (const auto registered = self.lock()) GameSDK::RemoveListeener(*registered);
    answered->Finish();
  };
  GameSDK::Init(*listener = callback);
  co_await answered;
}

// Only the host mode needs an address, a manifest key and the query for files shipped with the
// app. Its main and fallback hosts are the same, so the fallback is no second server.
void InitializePackage(AssetPlayMode mode) {
  if (mode == AssetPlayMode::EditorSimulate) return Package().Simulate(PatchManager::projectFolder);
  const auto decryption = std::make_shared<GameDecryptionServices>();
  if (mode == AssetPlayMode::Offline) return Package().UseBuiltIn(decryption);
  const std::string host = AppConst::RemotaAssetsUrl + "/" + std::string(Manifest::kHostFolder);
  Package().UseHost(decryption, {.mainHost = host,
                                 .fallbackHost = host,
                                 .publicKey = PacketLoadSetting::Packaged().ManifestPublicKey,
                                 .query = std::make_shared<GameQueryServices>()});
}

}  // namespace

void PatchState::OnEnter() { _routine = ModuleRunner::Start(RunOrQuit()); }

// Ends whatever the state was still waiting for, so a step entered again does not run beside its
// earlier attempt.
void PatchState::OnExit() {
  if (_routine) std::exchange(_routine, nullptr)->Stop();
}

// An `Error` that escapes a step would leave the flow without a next state, so it is logged and
// the process ends with a failure code.
Routine PatchState::RunOrQuit() {
  try {
    co_await Run();
  } catch (const Error& error) {
    Log::Exception(error);
    Application::ForceQuit(EXIT_FAILURE);
  }
}

// Comes first because the later states show their progress and failures only through messages to
// this window.
Routine FsmPatchPrepare::Run() {
  const Ref<SceneObject> window = Resources::Load<SceneObject>("PatchWindow");
  if (!window) throw KeyNotFoundError("the patch window, resources/PatchWindow.prefab, is missing");
  SceneObject::Instantiate(*window);
  co_return Machine().Change<FsmGameStartInit>();
}

// Reads "assets|host#port". "cdn|play#7001" sets all three values, while "|play" sets only the
// host and keeps the asset address and the port. Text without "|", such as the empty text of a
// failed fetch, changes nothing.
void FsmGameStartInit::ApplyServerFile(const std::string& text) {
  const std::vector<std::string> parts = Split(text, '|');
  if (parts.size() < 2) return;
  if (!parts[0].empty()) AppConst::RemotaAssetsUrl = parts[0];
  if (parts[1].empty()) return;
  const std::vector<std::string> address = Split(parts[1], '#');
  AppConst::Host = address[0];
  if (address.size() > 1) AppConst::Port = TryParseInt(address[1]).value_or(AppConst::Port);
}

Routine FsmGameStartInit::Run() {
  Log::Info("游戏数据初始化~  ");
  PacketLoadSetting::Packaged().Apply();

  const auto serverFile = FetchLaunchFile(AppConst::URL_LOGIN_SERVER_PATH());
  co_await serverFile;
  // Comes after the packaged settings are applied, so what the file names wins and what it leaves
  // out stays.
  ApplyServerFile(serverFile->text);
  LocalizationManager::getInstance()->Init(true);

  const auto storeAddress = FetchLaunchFile(AppConst::URL_FOUCE_UPDATE());
  co_await storeAddress;
  // Any text here ends the state without a change to another, and no user message is meant to
  // resume from it. A failed fetch looks like an empty file and lets the start go on.
  if (!storeAddress->text.empty()) {
    // Nothing else tells a run without a window why it goes no further.
    Log::Warning("A forced update is required: the start waits for the player to open {}",
                 Log::Excerpt(Trim(storeAddress->text)));
    co_return Events::FouceUpdate::SendEventMessage(storeAddress->text);
  }

  if (AppConst::GameAgencyId == static_cast<int>(AppConst::EnumGameAgency::Hestin360Game)) co_await StartChannelSdk();
  Machine().Change<FsmInitialize>();
}

Routine FsmInitialize::Run() {
  Announce("初始化资源包！");
  co_await WaitForSeconds{kPause};
  // Caught here, before `RunOrQuit` would end the process, so that the player can try again.
  try {
    InitializePackage(Manager().PlayMode());
  } catch (const std::exception& error) {
    co_return Report<Events::InitializeFailed>(error.what());
  }
  Machine().Change<FsmUpdateVersion>();
}

Routine FsmUpdateVersion::Run() {
  Announce("获取最新的资源版本 !");
  co_await WaitForRealSeconds{kPause};
  // Kept before the manifest is updated, because `FsmCreateDownloader` later judges from it
  // whether this is the first run.
  Manager().LocalVer = Package().Version();
  const auto request = Package().RequestVersion(true, kTimeout);
  co_await request;
  if (!request->Succeeded()) co_return Report<Events::PackageVersionUpdateFailed>(request->ErrorText());
  Manager().PackageVersion = request->version;
  Machine().Change<FsmUpdateManifest>();
}

Routine FsmUpdateManifest::Run() {
  Announce("更新资源清单！");
  co_await WaitForRealSeconds{kPause};
  // Relies on the version that `FsmUpdateVersion` stored. A retry enters this state directly and
  // asks for that same version.
  const auto update = Package().UpdateManifest(Manager().PackageVersion, kTimeout);
  co_await update;
  if (!update->Succeeded()) co_return Report<Events::PatchManifestUpdateFailed>(update->ErrorText());
  Machine().Change<FsmCreateDownloader>();
}

Routine FsmCreateDownloader::Run() {
  using Tags = std::vector<std::string>;
  PatchManager& manager = Manager();
  // The player may retry after one file's failure while others are still coming.
  if (manager.Downloader) manager.Downloader->Cancel();
  Announce("创建补丁下载器！");
  co_await WaitForRealSeconds{kPause};

  // With a local version of "1.0.5" the player waits only for the bundles tagged "first", and the
  // background download takes "second" and then the rest. With "1.4.2" there are no tags, and this
  // downloader covers everything.
  const bool isFirst = manager.IsFirstIntoGame();
  Log::Info("s是否为第一次进游戏··········  {}", BoolText(isFirst));
  const auto downloader = Package().CreateDownloader(isFirst ? std::optional(Tags(1, "first")) : std::nullopt, {});
  if (isFirst) BackgroundDownload::Instance()->Download(Tags(1, "second"));
  // Stored before the window hears of the files, since its answer enters `FsmDownloadFiles`, which
  // takes the downloader from here.
  manager.Downloader = downloader;
  if (downloader->TotalCount() == 0) {
    Log::Info("Not found any download files !");
    co_return Machine().Change<FsmDownloadOver>();
  }
  Log::Info("Found total {} files that need download ！", downloader->TotalCount());
  // The state ends without a change: the download waits for `UserBeginDownloadWebFiles`.
  Events::FoundUpdateFiles::SendEventMessage(downloader->TotalCount(), downloader->TotalBytes());
}

Routine FsmDownloadFiles::Run() {
  Announce("开始下载补丁文件！");
  const auto downloader = Manager().Downloader;
  // The message that enters this state can arrive before any downloader was made.
  if (!downloader) co_return Machine().Change<FsmCreateDownloader>();
  downloader->onFileError = [](const std::string& file, const std::string& error) {
    // The window does not show the cause.
    Log::Warning("{}: {}", file, Log::Excerpt(error));
    Events::WebFileDownloadFailed::SendEventMessage(file, error);
  };
  // Passed on as it is, so the callback's four arguments must keep the order of the message's
  // fields.
  downloader->onProgress = &Events::DownloadProgressUpdate::SendEventMessage;
  downloader->Begin();
  co_await downloader;
  // After a failure the flow rests here. The retry message enters `FsmCreateDownloader`, which
  // cancels this downloader and makes a new one.
  if (downloader->Succeeded()) Machine().Change<FsmPatchDone>();
}

Routine FsmDownloadOver::Run() { co_return Machine().Change<FsmClearCache>(); }

Routine FsmClearCache::Run() {
  Announce("清理未使用的缓存文件！");
  // The outcome is not looked at, so a failed cleanup does not hold up the start.
  co_await Package().ClearUnusedCacheFiles();
  Machine().Change<FsmPatchDone>();
}

// The last state: it changes to no other, and while the machine is in it `PatchManager` ignores
// late answers from the window. If the main scene cannot be loaded there is nothing left to run,
// so the process ends with a failure code.
Routine FsmPatchDone::Run() {
  Announce("开始游戏！");
  Log::Info("开始游戏-------------------");
  AssetPackageManager::Init();
  AppConst::Versions = AssetPackageManager::Version();
  const auto load = Scenes::LoadAsync("Main");
  co_await load;
  if (!load->Succeeded()) Application::ForceQuit(EXIT_FAILURE);
}

}  // namespace quorlen
