#pragma once

#include <functional>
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
// verified whenever it is opened, and what is opened is the very bytes that were verified; one that is missing or
// damaged is fetched.
class BundleStore {
 public:
  // A bundle's intact file: where it is, and its bytes.
  struct Found {
    std::string path, bytes;
  };
  // The search for one.
  struct Search : Operation {
    BundleInfo bundle;
    std::shared_ptr<Found> found = std::make_shared<Found>();
  };

  // Called, on the thread that searches, with the path of each file that has been found intact, before it is opened;
  // so that a test may change the file in between.
  static inline std::function<void(const std::string&)> onFound;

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
    Found Locate(const BundleInfo& bundle, const FetchLimits& limits, const std::stop_token& stop) const;

    std::string builtInFolder;
    std::optional<BundleCache> cache;
  };
  struct Opened {
    Bundle bundle;
    std::set<std::string> holders;
  };

  void Open(const BundleInfo& bundle, Found found);
  std::string Unscramble(const BundleInfo& bundle, Found found) const;

  const Places _places;
  const std::shared_ptr<IDecryptionServices> _decryption;
  // Both by digest.
  std::map<std::string, Opened> _open;
  std::map<std::string, std::weak_ptr<Search>> _searches;
};

}  // namespace quorlen
