#include "platform/package/asset_package.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"

namespace quorlen {
namespace {

std::map<std::string, AssetPackage, std::less<>> packages;

}  // namespace

AssetPackage* AssetPackage::Find(std::string_view name) {
  const auto found = packages.find(name);
  return found == packages.end() ? nullptr : &found->second;
}

AssetPackage& AssetPackage::GetOrCreate(const std::string& name) { return packages[name]; }

void AssetPackage::Simulate(const std::string& projectFolder) {
  _project = std::make_unique<FolderSource>(projectFolder, "Assets");
  _version = "1.0.0";
  _tagged.clear();
  const std::string rulesFile = JoinPath(projectFolder, "package.json");
  if (!std::filesystem::exists(rulesFile)) return;
  const Json rules = Json::Parse(ReadFile(rulesFile));
  _version = rules.At("version").AsText();
  for (const Json& bundle : rules.At("bundles").AsArray()) {
    for (const Json& tag : bundle.At("tags").AsArray()) _tagged.push_back({bundle.At("folder").AsText(), tag.AsText()});
  }
}

std::vector<std::string> AssetPackage::LocationsTagged(std::string_view tag) const {
  std::vector<std::string> locations = _project ? _project->Locations() : std::vector<std::string>();
  std::erase_if(locations, [&](const std::string& location) {
    return std::ranges::none_of(
        _tagged, [&](const TaggedFolder& rule) { return rule.tag == tag && location.starts_with(rule.folder + '/'); });
  });
  return locations;
}

bool AssetPackage::Contains(std::string_view location) const { return _project && _project->Contains(location); }

std::string AssetPackage::Read(std::string_view location) {
  if (!_project) throw InvalidOperationError("the package has not been initialised");
  return _project->Read(location);
}

std::shared_ptr<AssetLoad> AssetPackage::LoadAsync(std::string location) {
  const auto load = std::make_shared<AssetLoad>();
  MainThread::Post([this, load, location = std::move(location)] {
    try {
      load->asset = Load(location);
      load->Finish();
    } catch (const Error& error) {
      load->Fail(error.what());
    }
  });
  return load;
}

}  // namespace quorlen
