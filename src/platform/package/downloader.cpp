#include "platform/package/downloader.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/transport/background_io.h"

namespace quorlen {

// What the lanes share. A lane is a thread that fetches one file after another, so none waits for a frame.
struct Downloader::Work {
  void RunLane(size_t lane, const std::stop_token& stop) {
    std::vector<BundleInfo> fetched;
    try {
      for (size_t& file = current[lane] = lane; file < bundles.size() && !stop.stop_requested(); file = next++) {
        cache.Fetch(bundles[file], limits.perFile, stop, &received[file]);
        fetched.push_back(bundles[file]);
        ++finished;
      }
    } catch (const Error&) {
      next = bundles.size();
      // What came in before the failure is kept for the next try.
      cache.Flush(fetched);
      throw;
    }
    cache.Flush(fetched);
  }

  const BundleCache cache;
  const std::vector<BundleInfo> bundles;
  const Limits limits;
  // The file of each lane. The main thread reads it once the lane has ended.
  std::vector<size_t> current = std::vector<size_t>(std::min<size_t>(std::max(limits.parallel, 1), bundles.size()));
  std::atomic<size_t> next = current.size();
  std::vector<std::atomic<int64_t>> received = std::vector<std::atomic<int64_t>>(bundles.size());
  std::atomic<int> finished = 0;
};

Downloader::Downloader(BundleCache cache, std::vector<BundleInfo> bundles, Limits limits)
    : _work(new Work{std::move(cache), std::move(bundles), limits}) {
  for (const BundleInfo& bundle : _work->bundles) _totalBytes += bundle.size;
}

int Downloader::TotalCount() const { return static_cast<int>(_work->bundles.size()); }

void Downloader::Begin() {
  if (IsDone() || !_lanes.empty()) return;
  if (_work->bundles.empty()) return Finish();
  for (size_t lane = 0; lane < _work->current.size(); ++lane) StartLane(lane);
  _frames = Engine::On(Phase::Io).Subscribe([this] { shared_from_this()->ReportProgress(); });
}

void Downloader::Cancel() {
  for (std::stop_source& lane : _lanes) lane.request_stop();
  _frames.Reset();
  Fail("the download was cancelled");
}

void Downloader::StartLane(size_t lane) {
  _lanes.push_back(
      BackgroundIo::Run([work = _work, lane](std::stop_token stop) { work->RunLane(lane, stop); },
                        [self = shared_from_this(), lane](const std::string& error) { self->EndLane(lane, error); }));
}

void Downloader::EndLane(size_t lane, const std::string& error) {
  if (IsDone()) return;
  if (!error.empty()) {
    const std::string& name = _work->bundles.at(_work->current[lane]).name;
    if (_firstError.empty()) _firstError = name + ": " + error;
    if (onFileError) LogErrors([&] { onFileError(name, error); });
  }
  if (++_endedLanes < _lanes.size()) return;
  _frames.Reset();
  ReportProgress();
  _firstError.empty() ? Finish() : Fail(_firstError);
}

void Downloader::ReportProgress() {
  const int count = _work->finished;
  int64_t bytes = 0;
  for (const auto& received : _work->received) bytes += received;
  if (IsDone() || (count == _count && bytes == _bytes)) return;
  _count = count;
  _bytes = bytes;
  if (onProgress) LogErrors([&] { onProgress(TotalCount(), count, _totalBytes, bytes); });
}

}  // namespace quorlen
