#include "assets/files/build_utils.h"
#include "assets/files/download_unit.h"
#include "assets/files/file_helper.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

void DescribeHelpers(Types& types) {
  types.Add<FileRead, Operation>("FileRead").Property<&FileRead::Result>("Result");
  types.Add<FileHelper>("FileHelper")
      .Constant("AssetsFolderName", FileHelper::AssetsFolderName)
      .Method<&FileHelper::AsyncReadBytes>("AsyncReadBytes")
      .Method<&FileHelper::AsyncReadText>("AsyncReadText")
      .AnyThread()
      .Method<&FileHelper::GetFileSize>("GetFileSize", Defaults("M"))
      .Method<&FileHelper::GetFileSizeAutoFormat>("GetFileSizeAutoFormat")
      .Method<&FileHelper::GetFileExtension>("GetFileExtension")
      .Method<&FileHelper::FormatToEnginePath>("FormatToEnginePath")
      .Method<&FileHelper::FormatToSysFilePath>("FormatToSysFilePath")
      .Method<&FileHelper::FullPathToAssetPath>("FullPathToAssetPath")
      .Method<&FileHelper::GetTextHash>("GetTextHash", Defaults(Encoding::UTF8))
      .Method<&FileHelper::GetBytesHash>("GetBytesHash")
      .Method<&FileHelper::ReadBytes>("ReadBytes")
      .Method<&FileHelper::ReadText>("ReadText");

  types.Add<BuildUtils>("Framework.Common.BuildUtils")
      .Constant("PackageNameFileName", BuildUtils::PackageNameFileName)
      .Constant("AppVersionFileName", BuildUtils::AppVersionFileName)
      .Constant("ResVersionFileName", BuildUtils::ResVersionFileName)
      .Constant("NoticeVersionFileName", BuildUtils::NoticeVersionFileName)
      .Constant("AssetBundlesSizeFileName", BuildUtils::AssetBundlesSizeFileName)
      .Constant("UpdateNoticeFileName", BuildUtils::UpdateNoticeFileName)
      .Method<&BuildUtils::CheckIsNewVersion>("CheckIsNewVersion");
}

// The constructors with and without handlers.
template <class Unit, class... Texts>
Type<Unit> Constructible(Type<Unit> type) {
  return type.template Constructor<Texts...>()
      .template Constructor<Texts..., DownloadUnit::ProgressHandler, Action, DownloadUnit::ErrorHandler>();
}

void DescribeDownloads(Types& types) {
  using State = DownloaderState;
  using Text = DownloadUnit::Text;
  types.AddEnum<State>("Framework.Downloader.DownloaderState", {{"Unknown", State::Unknown},
                                                                {"Downloading", State::Downloading},
                                                                {"Redownloading", State::Redownloading},
                                                                {"Done", State::Done},
                                                                {"NetworkError", State::NetworkError},
                                                                {"HttpError", State::HttpError},
                                                                {"IoError", State::IoError}});
  Constructible<DownloadUnit, Text>(types.Add<DownloadUnit>("Framework.Downloader.DownloadUnit"))
      .Property<&DownloadUnit::Progress, &DownloadUnit::SetProgress>("Progress")
      .Property<&DownloadUnit::Id>("Id")
      .Property<&DownloadUnit::Priority>("Priority")
      .Property<&DownloadUnit::Url>("Url")
      .Property<&DownloadUnit::ErrorText>("Error")
      .Property<&DownloadUnit::IsComplete>("IsComplete")
      .Property<&DownloadUnit::IsDone>("IsDone")
      .Property<&DownloadUnit::OnProgress>("OnProgress")
      .Property<&DownloadUnit::OnComplete>("OnComplete")
      .Property<&DownloadUnit::OnError>("OnError")
      .Property<&DownloadUnit::ContentLength>("ContentLength")
      .Property<&DownloadUnit::CurrentLength>("CurrentLength")
      .Method<&DownloadUnit::Complete>("Complete")
      .Method<&DownloadUnit::SetError>("SetError")
      .Method<&DownloadUnit::ResetState>("ResetState")
      .Method<&DownloadUnit::CompareTo>("CompareTo")
      .Method<&DownloadUnit::Compare>("Compare")
      .Method<[](DownloadUnit&, DownloadUnit& x, DownloadUnit& y) { return DownloadUnit::Compare(x, y); }>("Compare");
  Constructible<DownloadBuffUnit, Text>(
      types.Add<DownloadBuffUnit, DownloadUnit>("Framework.Downloader.DownloadBuffUnit"))
      .Property<&DownloadBuffUnit::Buff>("Buff")
      .Method<&DownloadBuffUnit::SetBuffer>("SetBuffer");
  Constructible<DownloadFileUnit, Text, Text>(
      types.Add<DownloadFileUnit, DownloadUnit>("Framework.Downloader.DownloadFileUnit"))
      .Property<&DownloadFileUnit::Path>("Path")
      .Method<&DownloadFileUnit::Equals>("Equals");
}

const TypeModule kTypes([](Types& types) {
  DescribeHelpers(types);
  DescribeDownloads(types);
});

}  // namespace
}  // namespace quorlen
