#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/base/callback.h"
#include "platform/engine/operation.h"
#include "platform/package/bundle.h"
#include "platform/package/bundle_cache.h"
#include "platform/package/package_services.h"

namespace quorlen {

// Opens bundles, from the app's files or else from the cache, and counts the locations that hold each open. A file is
// verified whenever it is opened; one that is missing or damaged is fetched.
class BundleStore {
 public:
  // The search for a bundle's intact file.
  struct Search : Operation {
    BundleInfo bundle;
    std::shared_ptr<std::string> path = std::make_shared<std::string>();
  };

  // Without a cache, there are only the app's files.
  BundleStore(std::string builtInFolder, std::optional<BundleCache> cache,
              std::shared_ptr<IDecryptionServices> decryption);

  // Blocks while the bundle is fetched.
  std::string Read(const BundleInfo& bundle, std::string_view location);
  // The way to open one without blocking. Null for a bundle that is open.
  std::shared_ptr<Search> Find(const BundleInfo& bundle);
  // Raises the error of a search that has failed.
  void Open(const Search& search);

  // Closes the bundles of which no location that was read is still in use.
  void CloseUnused(const Callback<bool(const std::string&)>& isInUse);
  int OpenCount() const { return static_cast<int>(_open.size()); }

 private:
  struct Places {
    std::string Locate(const BundleInfo& bundle, const FetchLimits& limits, const std::stop_token& stop) const;

    std::string builtInFolder;
    std::optional<BundleCache> cache;
  };
  struct Opened {
    Bundle bundle;
    std::set<std::string> holders;
  };

  void Open(const BundleInfo& bundle, const std::string& path);
  std::string Unscramble(const BundleInfo& bundle, const std::string& path) const;

  const Places _places;
  const std::shared_ptr<IDecryptionServices> _decryption;
  // Both by digest.
  std::map<std::string, Opened> _open;
  std::map<std::string, std::weak_ptr<Search>> _searches;
};

}  // namespace quorlen
