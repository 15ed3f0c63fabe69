/*
 * Plain records for one bundle: its names and location, with a nested part for downloading and one
 * for loading. The optional fields tell absent from empty in memory, but BinaryFileTools writes an
 * absent text as an empty one and refuses absent arrays.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records that describe asset bundles, and the fixed names of their layout.
namespace quorlen {

// Stored in files as an int32, so the order is part of the format: Default is 0, Must 1 and
// BuiltIn 2.
enum class ABLocationType : int32_t { Default, Must, BuiltIn };

struct ABFileDownloadInfo {
  int32_t Priority = 0;
  uint32_t Crc = 0;
  std::optional<std::string> HashCode;
};

// AssetBundlePathMaper needs the texts in both lists to be decimal numbers.
struct ABFileLoadInfo {
  std::optional<std::vector<std::string>> AssetPaths;
  std::optional<std::vector<std::string>> AllDependencies;
};

struct ABFileInfo {
  std::optional<std::string> ABName;
  std::optional<std::string> VariantName;
  std::optional<std::string> UserData;
  ABLocationType Location = ABLocationType::Default;
  ABFileDownloadInfo DownloadInfo;
  ABFileLoadInfo LoadInfo;
};

struct ABFileInfos {
  std::optional<std::vector<ABFileInfo>> AllFileInfo;
};

struct AssetBundleConfig {
  static constexpr std::string_view AssetBundlesFolderName = "AssetBundles";
  static constexpr std::string_view AssetBundleSuffix = ".assetbundle";
  static constexpr std::string_view AssetsFolderName = "AssetsPackages";
  static constexpr std::string_view ChannelFolderName = "Channel";
  static constexpr std::string_view AssetsPathMapFileName = "AssetsPathMap.bytes";
  static constexpr std::string_view VariantsMapFileName = "VariantsMap.bytes";
  static constexpr std::string_view AssetBundleServerUrlFileName = "AssetBundleServerUrl.txt";
  static constexpr std::string_view VariantMapParttren = "Variant";
  static constexpr std::string_view CommonMapPattren = ",";
  static constexpr std::string_view AssetsPathMaperFileName = "fileInfos.json";
};

}  // namespace quorlen
