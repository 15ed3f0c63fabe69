/*
 * Registers the patch types with the reflection registry, under names written out as strings. The
 * callback in `kTypes` receives the registry, adds the play mode, window, manager and background
 * types itself, and leaves the messages and the bundle file types to two helpers. A registered
 * name is independent of the C++ one, so renaming a member in C++ leaves the name that callers
 * look up as it was.
 */
#include "assets/patch/asset_bundle_utility.h"
#include "assets/patch/background_download.h"
#include "assets/patch/bundle_services.h"
#include "assets/patch/patch_messages.h"
#include "assets/patch/patch_start.h"
#include "assets/patch/patch_window.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// Gives each message type the same shape, with `SendEventMessage` as its one registered method. A
// type without that member fails to compile here.
template <class Message>
void DescribeMessage(Types& types, std::string_view name) {
  // The word `template` is needed because the result of `Add<Message>` depends on `Message`;
  // without it the `<` would be read as less-than.
  types.Add<Message>(name).template Method<&Message::SendEventMessage>("SendEventMessage");
}

// The nesting of the C++ types is spelled with a dot, and each outer type is added before the
// messages inside it.
void DescribeMessages(Types& types) {
  using Flow = PatchEventDefine;
  // Has no members of its own to register; it only encloses the messages that follow.
  types.Add<Flow>("PatchEventDefine");
  DescribeMessage<Flow::InitializeFailed>(types, "PatchEventDefine.InitializeFailed");
  DescribeMessage<Flow::PatchStatesChange>(types, "PatchEventDefine.PatchStatesChange");
  DescribeMessage<Flow::FouceUpdate>(types, "PatchEventDefine.FouceUpdate");
  DescribeMessage<Flow::FoundUpdateFiles>(types, "PatchEventDefine.FoundUpdateFiles");
  DescribeMessage<Flow::DownloadProgressUpdate>(types, "PatchEventDefine.DownloadProgressUpdate");
  DescribeMessage<Flow::PackageVersionUpdateFailed>(types, "PatchEventDefine.PackageVersionUpdateFailed");
  DescribeMessage<Flow::PatchManifestUpdateFailed>(types, "PatchEventDefine.PatchManifestUpdateFailed");
  DescribeMessage<Flow::WebFileDownloadFailed>(types, "PatchEventDefine.WebFileDownloadFailed");

  using User = UserEventDefine;
  // These travel the other way: `PatchWindow` sends all five, one as soon as files are found and
  // the others from a box's button.
  types.Add<User>("UserEventDefine");
  DescribeMessage<User::UserTryInitialize>(types, "UserEventDefine.UserTryInitialize");
  DescribeMessage<User::UserBeginDownloadWebFiles>(types, "UserEventDefine.UserBeginDownloadWebFiles");
  DescribeMessage<User::UserTryUpdatePackageVersion>(types, "UserEventDefine.UserTryUpdatePackageVersion");
  DescribeMessage<User::UserTryUpdatePatchManifest>(types, "UserEventDefine.UserTryUpdatePatchManifest");
  DescribeMessage<User::UserTryDownloadWebFiles>(types, "UserEventDefine.UserTryDownloadWebFiles");
}

// `Defaults` fills in the last constructor argument of the stream, so a call with just a string
// and a mode opens it with `FileAccess::ReadWrite`.
void DescribeBundleFiles(Types& types) {
  // A sharing mode, a buffer size and an asynchronous flag may follow the access; they change nothing.
  types.Add<BundleStream, FileStream>("BundleStream")
      .Constructor<std::string, FileMode, FileAccess>(Defaults(FileAccess::ReadWrite))
      .Property<&BundleStream::KEY>("KEY");
  using Decryption = GameDecryptionServices;
  types.Add<Decryption>("GameDecryptionServices")
      .Constructor<>()
      .Method<&Decryption::LoadFromFileOffset>("LoadFromFileOffset")
      .Method<&Decryption::LoadFromMemory>("LoadFromMemory")
      .Method<&Decryption::LoadFromStream>("LoadFromStream")
      .Method<&Decryption::GetManagedReadBufferSize>("GetManagedReadBufferSize");
  types.Add<GameQueryServices>("GameQueryServices")
      .Constructor<>()
      .Method<&GameQueryServices::QueryStreamingAssets>("QueryStreamingAssets");
  // No constructor is described here, unlike for the two service types above.
  types.Add<StreamingAssetsHelper>("StreamingAssetsHelper").Method<&StreamingAssetsHelper::FileExists>("FileExists");

  using Utility = AssetBundleUtility;
  // The registered name has a prefix that the C++ type lacks, and a lookup needs the whole string.
  types.Add<Utility>("Framework.Asset.AssetBundleUtility")
      .Method<&Utility::GetStreamingAssetsDataPath>("GetStreamingAssetsDataPath")
      .Method<&Utility::GetStreamingAssetsFilePath>("GetStreamingAssetsFilePath")
      .Method<&Utility::GetPersistentDataPath>("GetPersistentDataPath")
      .Method<&Utility::FormatToFilePath>("FormatToFilePath")
      .Method<&Utility::PackagePathToAssetsPath>("PackagePathToAssetsPath")
      .Method<&Utility::IsPackagePath>("IsPackagePath")
      .Method<&Utility::AssetBundlePathToAssetBundleName>("AssetBundlePathToAssetBundleName")
      .Method<&Utility::AssetsPathToPackagePath>("AssetsPathToPackagePath")
      .Method<&Utility::GetAssetBundleFileUrl>("GetAssetBundleFileUrl");
}

const TypeModule kTypes([](Types& types) {
  using Mode = AssetPlayMode;
  // The pairs are listed by hand, so a new enum value stays unknown by name until it is added
  // here.
  types.AddEnum<Mode>("AssetPlayMode",
                      {{"EditorSimulate", Mode::EditorSimulate}, {"Offline", Mode::Offline}, {"Host", Mode::Host}});
  // The second template argument names the base type. `PlayMode` is a plain field here, while the
  // manager below offers its own as a property.
  types.Add<PatchStart, Behaviour>("PatchStart").Field<&PatchStart::PlayMode>("PlayMode");
  // Lists no members: the window's handlers are private and are reached by sending messages.
  types.Add<PatchWindow, Behaviour>("PatchWindow");
  // Neither this type nor `BackgroundDownload` has a constructor described; both offer an
  // `Instance` property instead.
  types.Add<PatchManager>("PatchManager")
      .Property<&PatchManager::Instance>("Instance")
      .Property<&PatchManager::PlayMode>("PlayMode")
      .Property<&PatchManager::PackageVersion>("PackageVersion")
      .Property<&PatchManager::LocalVer>("LocalVer")
      .Property<&PatchManager::Downloader>("Downloader")
      .Method<&PatchManager::Run>("Run")
      .Method<&PatchManager::IsFirstIntoGame>("IsFirstIntoGame");
  types.Add<BackgroundDownload>("BackgroundDownload")
      .Property<&BackgroundDownload::Instance>("Instance")
      .Method<&BackgroundDownload::Download>("Download")
      .Method<&BackgroundDownload::DownloadThread>("DownloadThread");
  DescribeMessages(types);
  DescribeBundleFiles(types);
});

}  // namespace
}  // namespace quorlen
