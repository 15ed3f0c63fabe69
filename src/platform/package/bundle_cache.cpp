/*
 * Brings bundles into a folder, checks them there and removes them. A fetch makes one try after
 * another; each locks a part file beside the final path, hashes the bytes already in it, appends
 * the rest from a host, and renames it once size and digest match. The running digest must
 * therefore follow the part file byte for byte, and the lock must be held until the rename.
 * Putting the files and their names durably on the disk is a separate step, the flush.
 */
#include "platform/package/bundle_cache.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/package/integrity.h"
#include "platform/transport/http.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;

// The end of a whole fetch; none for a fetch without one.
class Deadline {
 public:
  explicit Deadline(double seconds)
      : _end(seconds > 0 ? WallClock::now() +
                               std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(seconds))
                         : WallClock::time_point::max()) {}

  bool HasPassed() const { return WallClock::now() >= _end; }
  // For a request: what is left, and 0 for none.
  double Left() const {
    // The end that stands for none is tested first, since a request takes 0 for no limit. A limit
    // that has run out raises an error instead of giving 0, which would lift it.
    if (_end == WallClock::time_point::max()) return 0;
    const double left = std::chrono::duration<double>(_end - WallClock::now()).count();
    if (left <= 0) throw IoError("the download timed out");
    return left;
  }

 private:
  WallClock::time_point _end;
};

// -1 for a file that is not there.
int64_t SizeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
}

// Owns a descriptor and closes it when destroyed, which also lets go of a lock taken through it.
// It is not copied, as the second copy would close the number again.
class File {
 public:
  File(const std::string& path, int flags) : _number(open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  explicit File(int number) : _number(number) {}
  File(const File&) = delete;
  ~File() {
    if (_number >= 0) close(_number);
  }

  int Number() const { return _number; }

  // Of the first `limit` bytes at most, which also go to `kept` where it is given. Gives how many bytes were read.
  int64_t Digest(Sha256& digest, int64_t limit, std::string* kept = nullptr) const {
    char block[1 << 16];
    int64_t total = 0;
    // Reads by position, so the descriptor's own offset stays where it is. With a limit of 100000,
    // full reads take 65536 and then 34464 bytes. The end of the file and a read error both stop
    // the loop, and the caller sees either as a total that is too small.
    for (ssize_t count;
         total < limit && (count = pread(_number, block, std::min<int64_t>(sizeof block, limit - total), total)) > 0;
         total += count) {
      digest.Add({block, static_cast<size_t>(count)});
      if (kept) kept->append(block, count);
    }
    return total;
  }

 private:
  int _number;
};

// One try at a bundle. The bytes gather in a part file, whose lock says who is fetching it.
class Attempt {
 public:
  Attempt(const BundleInfo& bundle, const std::string& path, const std::string& home, std::atomic<int64_t>& received)
      : _bundle(bundle), _path(path), _partPath(path + ".part"), _home(home), _received(received) {}

  void Run(const std::string& url, const FetchLimits& limits, const Deadline& deadline, const std::stop_token& stop) {
    if (!Claim(limits.timeout, deadline, stop)) return;
    // Another may have finished the bundle between the last look and the lock, and then the part
    // file just opened is of no use.
    if (IsThere()) return static_cast<void>(unlink(_partPath.c_str()));
    // What is longer than the bundle is not read: it can only be wrong, and it may be huge.
    struct stat status {};
    Check(fstat(_part->Number(), &status) == 0);
    if (status.st_size > _bundle.size) Restart();
    // Hashing what an earlier try left brings the digest to the point where the download goes on.
    _size = _part->Digest(_digest, _bundle.size);
    // A part file of full size needs no request: it is either the bundle already or wrong, and
    // then it is emptied.
    if (_size >= _bundle.size) {
      if (Matches()) return Commit();
      Restart();
    }
    Download(url, limits, deadline, stop);
    if (_size < _bundle.size) throw IoError("the file is shorter than its manifest says");
    if (!Matches()) Reject("the file does not match its manifest");
    Commit();
  }

 private:
  bool IsThere() const { return SizeOf(_path) == _bundle.size; }
  // The size is compared first, so the digest is finished only for a file of the right length.
  bool Matches() { return _size == _bundle.size && _digest.Finish() == _bundle.sha256; }

  // False when another has brought the bundle in the meantime.
  bool Claim(double timeout, const Deadline& deadline, const std::stop_token& stop) {
    // The time-out runs from the last change in the part file's size, not from the start, so a
    // slow holder of the lock is waited for as long as its file grows. As `seen` starts at -1, the
    // first pass counts as a change.
    auto lastGrowth = WallClock::now();
    for (int64_t seen = -1; !IsThere(); std::this_thread::sleep_for(5ms)) {
      // A pipe or a link of that name would take the bytes elsewhere, or hold the download once it is full.
      const int part = _part.emplace(OpenOwnFile(_partPath, O_RDWR | O_APPEND, "write", _home)).Number();
      const bool locked = flock(part, LOCK_EX | LOCK_NB) == 0;
      struct stat opened {
      }, named{};
      Check((locked || errno == EWOULDBLOCK) && fstat(part, &opened) == 0);
      // The lock's last holder may have renamed the file since it was opened.
      if (locked && stat(_partPath.c_str(), &named) == 0 && named.st_ino == opened.st_ino) return true;
      // Closing the file drops a lock on one that no longer bears the name. The next pass opens
      // whatever is there by then.
      _part.reset();

      const auto now = WallClock::now();
      if (std::exchange(seen, opened.st_size) != opened.st_size) lastGrowth = now;
      // The wait shows the other fetch's progress, held to the bundle's size in case its file is
      // longer.
      _received = std::min(seen, _bundle.size);
      if (stop.stop_requested() || Engine::IsInterrupted()) throw IoError("the download was cancelled");
      if (std::chrono::duration<double>(now - lastGrowth).count() > timeout || deadline.HasPassed()) {
        throw IoError("the download timed out");
      }
    }
    return false;
  }

  void Download(const std::string& url, const FetchLimits& limits, const Deadline& deadline,
                const std::stop_token& stop) {
    constexpr int kPartialContent = 206;
    bool isFirst = true;
    const Http::Receiver receive = [&](int status, std::string_view piece) {
      // A host that ignores the offset sends the file from its beginning with another status. With
      // 300 bytes held, a 200 empties the part file, and the piece is then written at 0. Only the
      // first piece may do this, or later ones would wipe out the new bytes.
      if (std::exchange(isFirst, false) && status != kPartialContent && _size > 0) Restart();
      // Tested before anything is written: with 900 of 1000 bytes held, a piece of 101 is refused.
      if (std::ssize(piece) > _bundle.size - _size) Reject("the file is longer than its manifest says");
      Append(piece);
    };
    Http::Stream({.url = url,
                  .timeout = deadline.Left(),
                  .stallTimeout = limits.timeout,
                  .minRate = limits.minRate,
                  .rateWindow = limits.rateWindow,
                  .offset = _size},
                 receive, stop);
  }

  void Append(std::string_view piece) {
    // The digest runs ahead of the writes. If one fails, this attempt ends with its digest, and
    // the next try hashes the file anew.
    _digest.Add(piece);
    _size += std::ssize(piece);
    while (!piece.empty()) {
      // A write may take only some of the bytes or be interrupted by a signal; the loop goes on
      // with what is left.
      const ssize_t count = write(_part->Number(), piece.data(), piece.size());
      Check(count >= 0 || errno == EINTR);
      if (count > 0) piece.remove_prefix(count);
    }
    _received = _size;
  }

  void Restart() {
    // The file is open for appending, so the next write lands at 0 without a seek. The digest has
    // to start over together with it.
    Check(ftruncate(_part->Number(), 0) == 0);
    _digest.Finish();
    _received = _size = 0;
  }

  // Deletes the part file, as resuming from wrong bytes would fail again on every try. Other
  // errors leave it for the next try to continue.
  [[noreturn]] void Reject(const char* reason) {
    unlink(_partPath.c_str());
    _received = 0;
    throw IoError(reason);
  }

  // The disk starts on the file at once, and `Flush` waits for it.
  void Commit() {
    sync_file_range(_part->Number(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (rename(_partPath.c_str(), _path.c_str()) == 0) return;
    // A folder in the bundle's place would stop it at every start; but what a link leads to out of the data folder is
    // not the client's to clear away.
    Check(errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST);
    // This has to come before `RemoveTree`, which deletes whatever is at the path.
    if (!LiesWithin(fs::path(_path).parent_path(), _home)) {
      throw IoError(fmt::format("cannot write {}: something else is there, and it leads out of {}", _path, _home));
    }
    RemoveTree(_path);
    Check(rename(_partPath.c_str(), _path.c_str()) == 0);
  }

  void Check(bool succeeded) const {
    if (!succeeded) throw IoError(fmt::format("cannot write {}: {}", _path, std::generic_category().message(errno)));
  }

  const BundleInfo& _bundle;
  const std::string _path, _partPath, _home;
  std::atomic<int64_t>& _received;
  // Its descriptor carries the lock, so the lock lasts until the attempt is destroyed, after the
  // rename.
  std::optional<File> _part;
  Sha256 _digest;
  int64_t _size = 0;
};

}  // namespace

std::optional<std::string> ReadIntact(const BundleInfo& bundle, const std::string& path) {
  // A pipe is not even opened.
  if (SizeOf(path) != bundle.size) return std::nullopt;
  // Something else may have taken the path since its size was looked at. Opening without blocking
  // keeps a pipe from holding the caller up, and the second look is at the opened file itself,
  // whatever the path now leads to.
  const File file(path, O_RDONLY | O_NONBLOCK);
  struct stat status {};
  if (file.Number() < 0 || fstat(file.Number(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size != bundle.size) {
    return std::nullopt;
  }
  Sha256 digest;
  std::string bytes;
  bytes.reserve(bundle.size);
  if (file.Digest(digest, bundle.size, &bytes) != bundle.size || digest.Finish() != bundle.sha256) return std::nullopt;
  return bytes;
}

BundleCache::BundleCache(std::string folder, std::vector<std::string> hosts, std::string home)
    : _folder(std::move(folder)), _hosts(std::move(hosts)), _home(home.empty() ? _folder : std::move(home)) {}

std::string BundleCache::PathOf(const BundleInfo& bundle) const { return JoinPath(_folder, bundle.FileName()); }

bool BundleCache::Has(const BundleInfo& bundle) const { return SizeOf(PathOf(bundle)) == bundle.size; }

void BundleCache::Remove(const BundleInfo& bundle) const {
  const std::string path = PathOf(bundle);
  // A file that is already gone counts as removed.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw IoError(fmt::format("cannot remove {}: {}", path, std::generic_category().message(errno)));
  }
}

void BundleCache::RemoveAllBut(const std::set<std::string>& digests) const {
  std::error_code ignored;
  if (!fs::exists(_folder, ignored)) return;
  if (!LiesWithin(_folder, _home)) {
    return Log::Info("{} leads out of {}: nothing in it is removed", _folder, _home);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(_folder, ignored)) {
    const std::string name = entry.path().filename().string();
    // Cut at the first dot, so that a digest followed by ".bundle.part" gives the form
    // "bundle.part". Without a dot, `dot + 1` wraps round to 0, which is a valid start, and
    // `isOwn` turns the name down.
    const size_t dot = name.find('.');
    const std::string_view digest = std::string_view(name).substr(0, dot),
                           form = std::string_view(name).substr(dot + 1);
    const bool isOwn = dot != name.npos && Sha256::IsDigest(digest) && (form == "bundle" || form == "bundle.part");
    // Removing a link removes only the link.
    if (isOwn && !digests.contains(std::string(digest)) && !fs::is_directory(entry.symlink_status(ignored))) {
      fs::remove(entry, ignored);
    }
  }
}

void BundleCache::Fetch(const BundleInfo& bundle, const FetchLimits& limits, const std::stop_token& stop,
                        std::atomic<int64_t>* received) const {
  std::atomic<int64_t> unwatched;
  std::atomic<int64_t>& progress = received ? *received : unwatched;
  const Deadline deadline(limits.total);
  // With 3 retries and 2 hosts, the tries go to hosts 0, 1, 0 and 1. Each builds a new attempt and
  // takes up the part file the last one left, even when that came from the other host. Only an
  // `IoError` leads to another try.
  for (int tried = 0;; ++tried) {
    try {
      MakeOwnFolders(_home, _folder);
      const std::string url = JoinPath(_hosts.at(tried % _hosts.size()), bundle.FileName());
      Attempt(bundle, PathOf(bundle), _home, progress).Run(url, limits, deadline, stop);
      // Needed where the try returned early because another had brought the bundle, and so counted
      // nothing itself.
      progress = bundle.size;
      return;
    } catch (const IoError&) {
      if (tried >= limits.retries || stop.stop_requested() || Engine::IsInterrupted() || deadline.HasPassed()) throw;
    }
    std::this_thread::sleep_for(100ms);
  }
}

void BundleCache::Flush(const std::vector<BundleInfo>& bundles) const {
  for (const BundleInfo& bundle : bundles) {
    if (const File file(PathOf(bundle), O_RDONLY); file.Number() >= 0) fdatasync(file.Number());
  }
  // The rename is an entry in the folder, so the folder has to be synced as well as the files.
  fsync(File(_folder, O_RDONLY | O_DIRECTORY).Number());
}

}  // namespace quorlen
