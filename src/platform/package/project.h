#pragma once

#include <string>
#include <vector>

#include "platform/engine/asset_source.h"
#include "platform/package/manifest.h"

namespace quorlen {

// A content folder: the files below Assets/, and the package.json that sorts them into bundles.
class Project {
 public:
  // Raises for a folder that cannot be read or a malformed package.json. A folder may do without one.
  explicit Project(const std::string& folder);

  const std::string& Package() const { return _package; }
  const std::string& Version() const { return _version; }
  // Every file in one of them. They have no digests, sizes or dependencies.
  std::vector<BundleInfo> Bundles() const;
  // Whether the app carries that bundle's file.
  bool IsBuiltIn(const BundleInfo& bundle) const { return RuleFor(bundle.locations.front()).builtIn; }

  std::string Read(std::string_view location) { return _files.Read(location); }

 private:
  struct Rule {
    std::string folder;
    std::vector<std::string> tags;
    Scrambling scrambling = Scrambling::None;
    // A bundle for each of the folder's folders, and one for its own files.
    bool split = false;
    bool builtIn = true;
  };

  void ReadRules(const Json& json);
  static Rule ReadRule(const Json& json);
  const Rule& RuleFor(std::string_view location) const;

  FolderSource _files;
  std::string _package = "DefaultPackage", _version = "1.0.0";
  std::vector<Rule> _rules{{.folder = "Assets", .split = true}};
};

}  // namespace quorlen
