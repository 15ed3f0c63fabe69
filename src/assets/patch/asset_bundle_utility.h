#pragma once

#include <optional>
#include <string>

namespace quorlen {

// Paths of bundles and packaged assets, for the scripts.
class AssetBundleUtility {
 public:
  using Path = std::optional<std::string>;

  // Below "AssetBundles" in the app folder, and in the data folder. All but the first have "/" for every backslash.
  static std::string GetStreamingAssetsDataPath(const Path& assetPath);
  static std::string GetStreamingAssetsFilePath(const Path& assetPath);
  static std::string GetPersistentDataPath(const Path& assetPath);
  static std::string FormatToFilePath(const std::string& path);

  static std::string PackagePathToAssetsPath(const Path& assetPath);
  static bool IsPackagePath(const std::string& assetPath);
  // "UI/Main View.png" gives "ui/mainview_png.assetbundle". Raises for a path that begins with "Assets/".
  static Path AssetBundlePathToAssetBundleName(const Path& assetPath);

  // Placeholders: both always raise.
  static std::string AssetsPathToPackagePath(const Path& assetPath);
  static bool GetAssetBundleFileUrl(const Path& filePath);
};

}  // namespace quorlen
