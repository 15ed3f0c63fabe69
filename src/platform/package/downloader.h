#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/engine/operation.h"
#include "platform/package/bundle_cache.h"

namespace quorlen {

// Brings a fixed list of bundles into the cache. A file that it gives up on is reported, and the others still come; it
// fails at the end when any was given up on.
class Downloader : public Operation, public std::enable_shared_from_this<Downloader> {
 public:
  struct Limits {
    int parallel = 10;
    FetchLimits perFile;
  };

  Downloader(BundleCache cache, std::vector<BundleInfo> bundles, Limits limits);

  int TotalCount() const;
  int64_t TotalBytes() const { return _totalBytes; }
  // As of the last report.
  int CurrentCount() const { return _count; }
  int64_t CurrentBytes() const { return _bytes; }

  // Only the first call counts. It goes on whether or not the downloader is kept.
  void Begin();
  // Fails it, without further reports. What has arrived is kept for the next downloader.
  void Cancel();

  // The bundle's name and the error, for each file that it gives up on, in the frame in which it does.
  Callback<void(const std::string&, const std::string&)> onFileError;
  // Total and current count, total and current bytes; in each frame in which they have changed.
  Callback<void(int, int, int64_t, int64_t)> onProgress;

 private:
  struct Work;

  void StartLane(size_t lane);
  void EndLane(size_t lane, const std::string& error);
  void ReportFailure(const std::string& name, const std::string& error);
  void ReportProgress();

  std::shared_ptr<Work> _work;
  std::vector<std::stop_source> _lanes;
  size_t _endedLanes = 0;
  int _count = 0;
  int64_t _bytes = 0, _totalBytes = 0;
  std::string _firstError;
  Subscription _frames;
};

}  // namespace quorlen
