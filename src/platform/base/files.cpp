#include "platform/base/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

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
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(path).parent_path();
  const std::string name = fs::path(path).filename().string();
  constexpr std::string_view kEnd = ".new";
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), last; !error && entry != last;
       entry.increment(error)) {
    const std::string file = entry->path().filename().string();
    if (file.size() <= name.size() + 1 + kEnd.size() || !file.starts_with(name + '.') || !file.ends_with(kEnd))
      continue;
    const std::optional<int> writer =
        TryParseInt(std::string_view(file).substr(name.size() + 1, file.size() - name.size() - 1 - kEnd.size()));
    // Only the name a writer gives: no sign, space or leading zero.
    if (!writer || *writer <= 0 || file != Temporary(name, *writer)) continue;
    if (kill(*writer, 0) != 0 && errno == ESRCH) unlink(entry->path().c_str());
  }
}

[[noreturn]] void FailLonger(const std::string& path, size_t limit) {
  throw IoError(fmt::format("cannot read {}: longer than {} bytes", path, limit));
}

}  // namespace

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

std::optional<std::string> ReadFileIfAny(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  return ReadFile(path);
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  RemoveLeftTemporaries(path);
  const std::string temporary = Temporary(path, gettid());
  try {
    const Descriptor file{OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, "write")};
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

}  // namespace quorlen
