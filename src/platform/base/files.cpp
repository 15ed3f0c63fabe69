#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view verb, const std::string& path) {
  throw IoError(fmt::format("cannot {} {}: {}", verb, path, std::generic_category().message(errno)));
}

struct Descriptor {
  ~Descriptor() {
    if (number >= 0) close(number);
  }
  int number;
};

// A writer's name for the new bytes of `path`.
std::string Temporary(const std::string& path, pid_t writer) { return fmt::format("{}.{}.new", path, writer); }

// Those that writers killed in the middle left behind. A live one's is left to it, as its thread may still be writing.
void RemoveLeftTemporaries(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const std::string name = fs::path(path).filename().string();
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), last; !error && entry != last;
       entry.increment(error)) {
    if (LeftTemporaryTarget(entry->path().filename().string()) == name) unlink(entry->path().c_str());
  }
}

// A listing of a folder, which owns the descriptor that it is given.
struct Listing {
  explicit Listing(int folder) : entries(folder >= 0 ? fdopendir(folder) : nullptr) {
    if (folder >= 0 && !entries) close(folder);
  }
  ~Listing() {
    if (entries) closedir(entries);
  }
  // Null at the end.
  const char* Next() {
    while (const dirent* entry = readdir(entries)) {
      if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") return entry->d_name;
    }
    return nullptr;
  }
  DIR* entries;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Moves `name` from one folder into another, under a name that nothing there has yet.
bool MoveUp(int from, const char* name, int to, uint64_t& made) {
  for (;; ++made) {
    const std::string fresh = fmt::format(".removed.{}", made);
    if (RenameWithoutReplacing(from, name, to, fresh.c_str())) return true;
    if (errno != EEXIST) return errno == ENOENT;
  }
}

// Removes nothing where its place leads out of `home`.
void MakeOwnFolder(const std::string& path, const std::string& home) {
  struct stat status {};
  for (int round = 0; round < 4; ++round) {
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    if (mkdir(path.c_str(), 0777) == 0) return;
    if (errno != EEXIST) Fail("make", path);
    if (!LiesWithin(fs::path(path).parent_path(), home)) {
      throw IoError(fmt::format("cannot make {}: something else is there, and it leads out of {}", path, home));
    }
    if (unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR) Fail("make", path);
  }
  throw IoError(fmt::format("cannot make {}: something else keeps taking its place", path));
}

[[noreturn]] void FailLonger(const std::string& path, size_t limit) {
  throw IoError(fmt::format("cannot read {}: longer than {} bytes", path, limit));
}

}  // namespace

bool RenameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to) {
  if (renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL || linkat(fromFolder, from, toFolder, to, 0) != 0) return false;
  if (unlinkat(fromFolder, from, 0) == 0) return true;
  const int why = errno;
  unlinkat(toFolder, to, 0);
  errno = why;
  return false;
}

int OpenRegularFile(const std::string& path, int flags, std::string_view verb) {
  if (path.find('\0') != path.npos) throw ArgumentError("a path cannot hold a zero byte");
  // Without O_NONBLOCK, opening a pipe would wait for its other end, and a terminal would become the controlling one.
  const int number = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (number < 0) Fail(verb, path);
  struct stat status {};
  if (fstat(number, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(number);
    throw IoError(fmt::format("cannot {} {}: it is not a regular file", verb, path));
  }
  fcntl(number, F_SETFL, fcntl(number, F_GETFL) & ~O_NONBLOCK);
  return number;
}

int OpenOwnFile(const std::string& path, int flags, std::string_view verb, const std::string& home) {
  if (path.find('\0') != path.npos) throw ArgumentError("a path cannot hold a zero byte");
  // A race with what keeps putting something else there ends after a few rounds.
  constexpr int kRounds = 4;
  for (int round = 1;; ++round) {
    const int number = open(path.c_str(), flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat status {};
    if (number >= 0 && fstat(number, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1) {
      fcntl(number, F_SETFL, fcntl(number, F_GETFL) & ~O_NONBLOCK);
      return number;
    }
    // A link, a folder, a file where a new one was asked for, a pipe without a reader.
    if (number < 0 && errno != ELOOP && errno != EISDIR && errno != EEXIST && errno != ENXIO) Fail(verb, path);
    if (number >= 0) close(number);
    if (round == kRounds) throw IoError(fmt::format("cannot {} {}: something else keeps taking its place", verb, path));
    if (!home.empty() && !LiesWithin(fs::path(path).parent_path(), home)) {
      if (unlink(path.c_str()) == 0 || errno == ENOENT) continue;
      throw IoError(fmt::format("cannot {} {}: something else is there, and it leads out of {}", verb, path, home));
    }
    try {
      RemoveTree(path);
    } catch (const IoError& error) {
      throw IoError(fmt::format("cannot {} {}: {}", verb, path, error.what()));
    }
  }
}

void RemoveTree(const std::string& path) {
  const Descriptor top{open(path.c_str(), kFolderFlags)};
  if (top.number < 0) {
    if (errno == ENOENT || ((errno == ENOTDIR || errno == ELOOP) && (unlink(path.c_str()) == 0 || errno == ENOENT))) {
      return;
    }
    Fail("remove", path);
  }
  // Each folder within gives its contents up to the top one and goes, so that no more than one is open at a time, and
  // the rounds go on until the top one is empty. A racer that keeps filling it is given up on.
  constexpr uint64_t kMostSteps = uint64_t{1} << 24;
  uint64_t steps = 0, made = 0;
  for (bool isEmpty = false; !isEmpty;) {
    isEmpty = true;
    Listing listing(openat(top.number, ".", kFolderFlags));
    if (!listing.entries) Fail("remove", path);
    while (const char* name = listing.Next()) {
      isEmpty = false;
      if (++steps > kMostSteps) throw IoError(fmt::format("cannot remove {}: something keeps filling it", path));
      if (unlinkat(top.number, name, 0) == 0 || errno == ENOENT) continue;
      if (errno != EISDIR && errno != EPERM) Fail("remove", path);
      if (unlinkat(top.number, name, AT_REMOVEDIR) == 0 || errno == ENOENT) continue;
      if (errno != ENOTEMPTY && errno != EEXIST) Fail("remove", path);
      Listing inner(openat(top.number, name, kFolderFlags));
      if (!inner.entries) continue;  // what was put in its place goes in the next round
      while (const char* child = inner.Next()) {
        if (!MoveUp(dirfd(inner.entries), child, top.number, made)) Fail("remove", path);
      }
      unlinkat(top.number, name, AT_REMOVEDIR);
    }
  }
  if (rmdir(path.c_str()) != 0 && errno != ENOENT) Fail("remove", path);
}

void MakeOwnFolders(const std::string& home, const std::string& path) {
  std::error_code error;
  fs::create_directories(home, error);
  fs::path folder = home;
  const fs::path relative = fs::path(path).lexically_relative(home);
  if (relative.empty()) throw ArgumentError(fmt::format("{} does not lie in {}", path, home));
  for (const fs::path& part : relative) {
    if (part == ".") continue;
    if (part == "..") throw ArgumentError(fmt::format("{} does not lie in {}", path, home));
    MakeOwnFolder(folder /= part, home);
  }
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  std::error_code error;
  const fs::path inner = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path outer = fs::canonical(folder, error);
  if (error) return false;
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

std::string ReadFile(const std::string& path, Pipes pipes, size_t limit) {
  struct stat status {};
  const bool isPipe = pipes == Pipes::Read && stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
  const Descriptor file{isPipe ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : OpenRegularFile(path, O_RDONLY, "read")};
  if (file.number < 0) Fail("read", path);
  if (!isPipe && fstat(file.number, &status) == 0 && static_cast<uintmax_t>(status.st_size) > limit) {
    FailLonger(path, limit);
  }
  std::string bytes;
  char block[1 << 16];
  while (const ssize_t count = read(file.number, block, sizeof block)) {
    if (count < 0 && errno != EINTR) Fail("read", path);
    if (count > 0) bytes.append(block, count);
    if (bytes.size() > limit) FailLonger(path, limit);
  }
  return bytes;
}

std::optional<std::string> ReadFileIfAny(const std::string& path, size_t limit) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  return ReadFile(path, Pipes::Refused, limit);
}

void WriteFileSafely(const std::string& path, std::string_view bytes, const std::string& home) {
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  RemoveLeftTemporaries(path);
  const std::string temporary = Temporary(path, gettid());
  try {
    const Descriptor file{OpenOwnFile(temporary, O_WRONLY | O_EXCL, "write", home)};
    while (!bytes.empty()) {
      const ssize_t count = write(file.number, bytes.data(), bytes.size());
      if (count < 0 && errno != EINTR) Fail("write", path);
      if (count > 0) bytes.remove_prefix(count);
    }
    if (fsync(file.number) != 0 || rename(temporary.c_str(), path.c_str()) != 0) Fail("write", path);
  } catch (const IoError&) {
    unlink(temporary.c_str());
    throw;
  }
}

std::optional<std::string> LeftTemporaryTarget(std::string_view file) {
  constexpr std::string_view kEnd = ".new";
  if (!file.ends_with(kEnd)) return std::nullopt;
  const size_t dot = file.rfind('.', file.size() - kEnd.size() - 1);
  if (dot == file.npos || dot == 0) return std::nullopt;
  const std::string target(file.substr(0, dot));
  const std::optional<int> writer = TryParseInt(file.substr(dot + 1, file.size() - kEnd.size() - dot - 1));
  // Only the name a writer gives: no sign, space or leading zero.
  if (!writer || *writer <= 0 || file != Temporary(target, *writer)) return std::nullopt;
  if (kill(*writer, 0) == 0 || errno != ESRCH) return std::nullopt;
  return target;
}

}  // namespace quorlen
