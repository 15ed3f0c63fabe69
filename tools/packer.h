#pragma once

#include <optional>
#include <string>

#include "platform/base/json.h"
#include "platform/package/project.h"

namespace quorlen {

// Turns a content folder into what an app ships and what a host serves. Unchanged content gives identical bundles.
class Packer {
 public:
  // Writes private.key and public.key, and never replaces a private key.
  static void MakeKeys(const std::string& folder);

  // `version` stands in for that of package.json.
  Packer(const std::string& contentFolder, const std::optional<std::string>& version);

  // Replaces resources/ and content/ in `folder`. The packaged settings get the key.
  void WriteApp(const std::string& folder, const std::string& publicKey);
  // Adds this version to the web root in `folder`, and last of all makes it the newest.
  void WriteHost(const std::string& folder, const std::string& privateKey);

 private:
  Manifest WriteBundles(const std::string& folder, bool onlyBuiltIn);
  std::string Scramble(std::string bytes, Scrambling scrambling) const;
  Json ReadSettings() const;

  std::string _contentFolder;
  Project _project;
  std::string _version;
};

}  // namespace quorlen
