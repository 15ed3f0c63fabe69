/*
 * Turns bundle records into two maps of 64-bit keys, from asset to bundle and from bundle to
 * dependencies. The constructor does all parsing and checking, so the lookups only search the
 * finished maps.
 */
#include "assets/binary/asset_bundle_path_maper.h"

#include <fmt/core.h>

#include <charconv>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

// Allows space around the number and one plus sign, so " +42 " gives 42. An empty text, a minus
// sign, anything after the digits or a value above 2^64 - 1 raises.
uint64_t ParseKey(std::string_view text) {
  std::string_view digits = Trim(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  uint64_t key = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), key);
  if (error != std::errc() || end != digits.end()) {
    throw FormatError(fmt::format("\"{}\" is not an unsigned 64-bit number", text));
  }
  return key;
}

template <class T>
std::optional<T> Lookup(const std::map<uint64_t, T>& map, uint64_t key) {
  const auto found = map.find(key);
  return found == map.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

AssetBundlePathMaper::AssetBundlePathMaper(const std::vector<ABFileInfo>& infos) {
  for (const ABFileInfo& info : infos) {
    const uint64_t bundle = ParseKey(info.ABName.value_or(""));
    const auto& [assets, dependencies] = info.LoadInfo;
    if (!assets) throw MissingArgumentError(fmt::format("the bundle {} has no AssetPaths", bundle));
    for (const std::string& asset : *assets) {
      if (!_bundles.emplace(ParseKey(asset), bundle).second) {
        throw ArgumentError(fmt::format("the asset {} is listed twice", asset));
      }
    }
    // This skip comes before the check for repeats, so a bundle may appear in several records,
    // each adding assets, as long as only one of them has dependencies.
    if (!dependencies || dependencies->empty()) continue;
    if (_dependencies.contains(bundle)) throw ArgumentError(fmt::format("the bundle {} is listed twice", bundle));
    for (const std::string& dependency : *dependencies) _dependencies[bundle].push_back(ParseKey(dependency));
  }
}

std::optional<uint64_t> AssetBundlePathMaper::TryGetBundleName(uint64_t asset) const { return Lookup(_bundles, asset); }

std::optional<std::vector<uint64_t>> AssetBundlePathMaper::TryGetAllDependencies(uint64_t bundle) const {
  return Lookup(_dependencies, bundle);
}

}  // namespace quorlen
