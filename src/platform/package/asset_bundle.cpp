#include "platform/package/asset_bundle.h"

#include <set>

#include "platform/base/errors.h"

namespace quorlen {

Ref<Object> AssetBundle::LoadAsset(std::string_view location) {
  // A source has to outlast what is loaded from it.
  static std::set<std::shared_ptr<AssetBundle>> used;
  used.insert(shared_from_this());
  return Load(location);
}

std::string AssetBundle::Read(std::string_view location) {
  if (!_bundle) throw InvalidOperationError("the bundle has been unloaded");
  return _bundle->Read(location);
}

}  // namespace quorlen
