#pragma once

#include <map>
#include <optional>
#include <vector>

#include "assets/binary/ab_file_info.h"

namespace quorlen {

// Looks up bundles and their dependencies, in records whose names and paths are unsigned decimal keys.
class AssetBundlePathMaper {
 public:
  // Raises for a text that is no such key, a repeated asset, dependencies given twice, or absent asset paths.
  explicit AssetBundlePathMaper(const std::vector<ABFileInfo>& infos);

  std::optional<uint64_t> TryGetBundleName(uint64_t asset) const;
  // None also for a bundle without dependencies.
  std::optional<std::vector<uint64_t>> TryGetAllDependencies(uint64_t bundle) const;

 private:
  std::map<uint64_t, uint64_t> _bundles;
  std::map<uint64_t, std::vector<uint64_t>> _dependencies;
};

}  // namespace quorlen
