#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset_source.h"
#include "platform/engine/operation.h"

namespace quorlen {

// An asynchronous load of one location.
class AssetLoad : public Operation {
 public:
  // None until it has succeeded.
  Ref<Object> asset;
};

// A named, versioned set of content files.
class AssetPackage : public AssetSource {
 public:
  // Null when no package has that name. A package lives as long as the process.
  static AssetPackage* Find(std::string_view name);
  static AssetPackage& GetOrCreate(const std::string& name);

  // Serves what lies below Assets/ in a content folder, with the version and the tags of its package.json.
  void Simulate(const std::string& projectFolder);

  const std::string& Version() const { return _version; }
  std::vector<std::string> LocationsTagged(std::string_view tag) const;

  bool Contains(std::string_view location) const override;
  std::string Read(std::string_view location) override;
  // Finishes in a later frame.
  std::shared_ptr<AssetLoad> LoadAsync(std::string location);

 private:
  struct TaggedFolder {
    std::string folder;
    std::string tag;
  };

  std::string _version;
  std::unique_ptr<FolderSource> _project;
  std::vector<TaggedFolder> _tagged;
};

}  // namespace quorlen
