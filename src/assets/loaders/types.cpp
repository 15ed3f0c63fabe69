/*
 * Describes the bundle classes to the reflection layer under "Framework.Asset" names, so a renamed
 * member here needs its string kept for those who look it up.
 */
#include "assets/loaders/asset_bundle_loader.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<AssetBundleLoader>("Framework.Asset.AssetBundleLoader")
      .Constructor<>()
      .Property<&AssetBundleLoader::AB>("AB")
      .Property<&AssetBundleLoader::BundleName>("BundleName")
      .Property<&AssetBundleLoader::OnLoaded>("OnLoaded")
      .Method<&AssetBundleLoader::Load>("Load")
      .Method<&AssetBundleLoader::LoadAsync>("LoadAsync")
      .Method<&AssetBundleLoader::Wait>("Wait");
  // Has no constructor entry, since both methods are static.
  types.Add<AssetBundleHelper>("Framework.Asset.AssetBundleHelper")
      .Method<&AssetBundleHelper::LoadBundle>("LoadBundle")
      .Method<&AssetBundleHelper::LoadBundleAsync>("LoadBundleAsync");
  // These two have no members, so creating one is all that can be described.
  types.Add<AssetBundleService>("Framework.Asset.AssetBundleService").Constructor<>();
  types.Add<AssetBundleManager>("Framework.Asset.AssetBundleManager").Constructor<>();
});

}  // namespace
}  // namespace quorlen
