#pragma once

#include <atomic>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/package/manifest.h"

namespace quorlen {

struct FetchLimits {
  // Tries after the first.
  int retries = 3;
  // A try fails after this many seconds without a byte, and where fewer than `minRate` bytes a second come over
  // `rateWindow` seconds.
  double timeout = 60;
  double minRate = 1024, rateWindow = 60;
  // For the whole fetch: every try, and the wait for another that fetches the bundle; 0 for none.
  double total = 0;
};

// The bytes of that file where they are the bundle's, by its size and digest. They are read once, and no further than
// the bundle's size, so what is checked is what is used.
std::optional<std::string> ReadIntact(const BundleInfo& bundle, const std::string& path);

// The folder of downloaded bundles. A file enters it whole and verified, or not at all. It has no state but the folder,
// which any number of threads and processes may share.
class BundleCache {
 public:
  BundleCache() = default;
  // Tries go to the hosts in turn. Files are removed only while the folder, its links followed, lies in `home`, by
  // default the folder itself. The folders from `home` to it are the cache's own: what stands in their place goes.
  BundleCache(std::string folder, std::vector<std::string> hosts, std::string home = {});

  std::string PathOf(const BundleInfo& bundle) const;
  // By its size only.
  bool Has(const BundleInfo& bundle) const;
  void Remove(const BundleInfo& bundle) const;
  // Keeps the files, whole or begun, of the bundles with these digests, and all that is not a bundle's.
  void RemoveAllBut(const std::set<std::string>& digests) const;

  // Blocks until it has the bundle, or raises the last try's error. It resumes a broken transfer, and waits for one of
  // the same bundle that is under way. SIGINT and SIGTERM end it. `received` follows the bytes that are on the disk.
  void Fetch(const BundleInfo& bundle, const FetchLimits& limits, const std::stop_token& stop = {},
             std::atomic<int64_t>* received = nullptr) const;
  // Makes the files of these bundles survive a power cut. Until then a power cut may leave one damaged, which opening
  // it finds.
  void Flush(const std::vector<BundleInfo>& bundles) const;

 private:
  std::string _folder;
  std::vector<std::string> _hosts;
  std::string _home;
};

}  // namespace quorlen
