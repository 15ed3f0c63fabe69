/*
 * Downloads bundles in a routine of its own, apart from the start flow's states: the tagged ones
 * first, then the rest.
 */
#include "assets/patch/background_download.h"

#include "assets/service/asset_package_manager.h"
#include "platform/flow/module_runner.h"

namespace quorlen {
namespace {

Routine Fetch(BackgroundDownload::Tags tags) {
  Log::Info("后台下载····{}", tags ? "Tags " : "all");
  const auto downloader = AssetPackage::GetOrCreate(AssetPackageManager::kPackageName).CreateDownloader(tags, {});
  downloader->Begin();
  co_await downloader;
  if (!downloader->Succeeded()) co_return;
  Log::Info("后台下载完成··············· {}", tags ? "tag" : "all");
  // Runs only after the tagged pass succeeded. The inner call has no tags, so it goes no deeper.
  if (tags) co_await Fetch(std::nullopt);
}

}  // namespace

std::shared_ptr<BackgroundDownload> BackgroundDownload::Instance() {
  static const auto instance = std::make_shared<BackgroundDownload>();
  return instance;
}

void BackgroundDownload::Download(Tags tags) const { ModuleRunner::Start(Fetch(std::move(tags))); }

}  // namespace quorlen
