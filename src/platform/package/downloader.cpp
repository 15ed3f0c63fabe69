/*
 * Fetches a list of bundles on several lanes at once and reports progress and errors as the
 * engine's frames pass. The lanes touch only the shared `Work`, where they count bytes and files
 * in atomics and queue failures under a lock. Each frame takes these over and calls the callbacks.
 * The last lane to end makes a final report and then settles the operation as finished or failed.
 */
#include "platform/package/downloader.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/engine.h"
#include "platform/transport/background_io.h"

namespace quorlen {

// What the lanes share. A lane is a thread that fetches one file after another, so none waits for a frame.
struct Downloader::Work {
  struct Failure {
    size_t file;
    std::string error;
  };

  // Once the engine is interrupted every fetch fails at once, and none of them is the file's fault.
  static bool Stopping(const std::stop_token& stop) { return stop.stop_requested() || Engine::IsInterrupted(); }

  void RunLane(size_t lane, const std::stop_token& stop) {
    std::vector<BundleInfo> fetched;
    // `file` refers to the lane's slot in `current`, so the slot follows the loop. With 5 files
    // and 2 lanes, the lanes begin with files 0 and 1, and `next` hands out 2, 3 and 4 to
    // whichever is free.
    for (size_t& file = current[lane] = lane; file < bundles.size() && !Stopping(stop); file = next++) {
      try {
        cache.Fetch(bundles[file], limits.perFile, stop, &received[file]);
        fetched.push_back(bundles[file]);
        ++finished;
      } catch (const Error& error) {
        if (Stopping(stop)) break;
        const std::lock_guard lock(failuresLock);
        failures.push_back({file, error.what()});
      }
    }
    // Reached after a stop as well, so the files that did come are still flushed.
    cache.Flush(fetched);
  }

  std::vector<Failure> TakeFailures() {
    const std::lock_guard lock(failuresLock);
    return std::exchange(failures, {});
  }

  const BundleCache cache;
  const std::vector<BundleInfo> bundles;
  const Limits limits;
  // The file of each lane. The main thread reads it once the lane has ended.
  std::vector<size_t> current = std::vector<size_t>(std::min<size_t>(std::max(limits.parallel, 1), bundles.size()));
  // Relies on `current` being declared, and so initialised, before it.
  std::atomic<size_t> next = current.size();
  std::vector<std::atomic<int64_t>> received = std::vector<std::atomic<int64_t>>(bundles.size());
  std::atomic<int> finished = 0;
  std::mutex failuresLock;
  std::vector<Failure> failures;  // not reported yet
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
  // Holding a shared pointer during the report keeps the downloader alive even if a callback drops
  // its last owner.
  _frames = Engine::On(Phase::Io).Subscribe([this] { shared_from_this()->ReportProgress(); });
}

void Downloader::Cancel() {
  for (std::stop_source& lane : _lanes) lane.request_stop();
  _frames.Reset();
  Fail("the download was cancelled");
}

void Downloader::StartLane(size_t lane) {
  // The task holds only the shared work; the closing callback holds the downloader, which so lives
  // until the lane has ended.
  _lanes.push_back(
      BackgroundIo::Run([work = _work, lane](std::stop_token stop) { work->RunLane(lane, stop); },
                        [self = shared_from_this(), lane](const std::string& error) { self->EndLane(lane, error); }));
}

void Downloader::EndLane(size_t lane, const std::string& error) {
  if (IsDone()) return;
  if (!error.empty()) ReportFailure(_work->bundles.at(_work->current[lane]).name, error);
  if (++_endedLanes < _lanes.size()) return;
  _frames.Reset();
  // Takes in what happened since the last frame, so that a late failure is known before the
  // outcome is chosen. A callback may cancel the download here, hence the second look at `IsDone`.
  ReportProgress();
  if (IsDone()) return;
  if (!_firstError.empty()) return Fail(_firstError);
  // Lanes that stopped early leave files that neither came nor failed.
  _work->finished < TotalCount() ? Fail("the download was cancelled") : Finish();
}

void Downloader::ReportFailure(const std::string& name, const std::string& error) {
  if (_firstError.empty()) _firstError = name + ": " + error;
  if (onFileError) LogErrors([&] { onFileError(name, error); });
}

void Downloader::ReportProgress() {
  for (const Work::Failure& failure : _work->TakeFailures()) {
    // The callback for the failure before may have cancelled the download.
    if (IsDone()) return;
    ReportFailure(_work->bundles.at(failure.file).name, failure.error);
  }
  const int count = _work->finished;
  int64_t bytes = 0;
  for (const auto& received : _work->received) bytes += received;
  // Compared for any difference, not for growth, as the bytes fall when a fetch starts its file
  // over.
  if (IsDone() || (count == _count && bytes == _bytes)) return;
  _count = count;
  _bytes = bytes;
  if (onProgress) LogErrors([&] { onProgress(TotalCount(), count, _totalBytes, bytes); });
}

}  // namespace quorlen
