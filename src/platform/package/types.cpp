#include "platform/package/asset_package.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<AssetPackage>("Engine.AssetPackage")
      .Property<&AssetPackage::Version>("Version")
      .Method<&AssetPackage::Contains>("Contains")
      .Method<&AssetPackage::LocationsTagged>("LocationsTagged");
});

}  // namespace
}  // namespace quorlen
