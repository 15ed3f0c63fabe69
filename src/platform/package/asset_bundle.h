#pragma once

#include <memory>
#include <optional>

#include "platform/engine/asset_source.h"
#include "platform/package/bundle.h"

namespace quorlen {

// A plain bundle on its own, outside any package. No manifest vouches for it, so no script is ever looked for in one.
class AssetBundle : public AssetSource, public std::enable_shared_from_this<AssetBundle> {
 public:
  explicit AssetBundle(std::string bytes) : _bundle(std::move(bytes)) {}

  bool Contains(std::string_view location) const override { return _bundle && _bundle->Contains(location); }
  std::vector<std::string> Locations() const { return _bundle ? _bundle->Locations() : std::vector<std::string>(); }
  // None for a location that it does not contain. After the first load the bundle stays in memory until `Unload`.
  Ref<Object> LoadAsset(std::string_view location);
  // Frees its bytes. What was loaded from it lives on.
  void Unload() { _bundle.reset(); }

 private:
  std::string Read(std::string_view location) override;

  std::optional<Bundle> _bundle;
};

}  // namespace quorlen
