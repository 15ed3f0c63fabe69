/*
 * Builds bundle and asset paths by plain text work, without looking at the disk. The folder
 * getters share `BundlesPath` and differ in the base folder and in whether backslashes are
 * replaced.
 */
#include "assets/patch/asset_bundle_utility.h"

#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace quorlen {
namespace {

constexpr const char* kRoot = "Assets/AssetsPackages/";

std::string BundlesPath(const std::string& folder, const AssetBundleUtility::Path& assetPath) {
  const std::string bundles = JoinPath(folder, "AssetBundles");
  // An absent and an empty path both give the bundle folder itself.
  return assetPath && !assetPath->empty() ? JoinPath(bundles, *assetPath) : bundles;
}

}  // namespace

std::string AssetBundleUtility::GetStreamingAssetsDataPath(const Path& assetPath) {
  return BundlesPath(Application::AppFolder(), assetPath);
}

std::string AssetBundleUtility::GetStreamingAssetsFilePath(const Path& assetPath) {
  return FormatToFilePath(GetStreamingAssetsDataPath(assetPath));
}

std::string AssetBundleUtility::GetPersistentDataPath(const Path& assetPath) {
  return FormatToFilePath(BundlesPath(Application::DataFolder(), assetPath));
}

std::string AssetBundleUtility::FormatToFilePath(const std::string& path) { return ReplaceAll(path, "\\", "/"); }

std::string AssetBundleUtility::PackagePathToAssetsPath(const Path& assetPath) {
  // Without a path this is the root alone, with its closing slash.
  return kRoot + assetPath.value_or("");
}

// The root's closing slash is part of the test, so "Assets/AssetsPackagesOld/a.png" does not
// count.
bool AssetBundleUtility::IsPackagePath(const std::string& assetPath) { return assetPath.starts_with(kRoot); }

AssetBundleUtility::Path AssetBundleUtility::AssetBundlePathToAssetBundleName(const Path& assetPath) {
  if (!assetPath || assetPath->empty()) return std::nullopt;
  const std::string path = assetPath->starts_with("Assets/") ? AssetsPathToPackagePath(assetPath) : *assetPath;
  // The suffix is added last, or its own dot would become "_" as well.
  return ToLower(ReplaceAll(ReplaceAll(path, " ", ""), ".", "_")) + ".assetbundle";
}

std::string AssetBundleUtility::AssetsPathToPackagePath(const Path&) { throw NotImplementedError(); }

bool AssetBundleUtility::GetAssetBundleFileUrl(const Path&) { throw NotImplementedError(); }

}  // namespace quorlen
