/*
 * Registers the package classes with the reflection system under their "Engine." names. An
 * AssetPackage leads to a Downloader through CreateDownloader, and the Downloader is then driven
 * by Begin and Cancel and watched through its counts, besides what it has from Operation.
 * DecryptFileInfo is the one type here registered with a constructor.
 */
#include "platform/package/asset_bundle.h"
#include "platform/package/asset_package.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using Tags = std::optional<std::vector<std::string>>;
  // CreateDownloader is wrapped in a lambda that takes the tags alone and passes a default-made
  // second argument, so callers through reflection cannot set that one.
  types.Add<AssetPackage>("Engine.AssetPackage")
      .Property<&AssetPackage::Version>("Version")
      .Method<&AssetPackage::Contains>("Contains")
      .Method<&AssetPackage::LocationsTagged>("LocationsTagged")
      .Method<[](AssetPackage& package, Tags tags) { return package.CreateDownloader(tags, {}); }>("CreateDownloader");

  types.Add<Downloader, Operation>("Engine.Downloader")
      .Property<&Downloader::TotalCount>("TotalCount")
      .Property<&Downloader::TotalBytes>("TotalBytes")
      .Property<&Downloader::CurrentCount>("CurrentCount")
      .Property<&Downloader::CurrentBytes>("CurrentBytes")
      .Method<&Downloader::Begin>("Begin")
      .Method<&Downloader::Cancel>("Cancel");

  types.Add<AssetBundle>("Engine.AssetBundle")
      .Method<&AssetBundle::Contains>("Contains")
      .Method<&AssetBundle::Locations>("Locations")
      .Method<&AssetBundle::LoadAsset>("LoadAsset")
      .Method<&AssetBundle::Unload>("Unload");

  types.Add<DecryptFileInfo>("Engine.DecryptFileInfo")
      .Constructor<>()
      .Property<&DecryptFileInfo::BundleName>("BundleName")
      .Property<&DecryptFileInfo::FilePath>("FilePath");
});

}  // namespace
}  // namespace quorlen
