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

// Reads to the end, or raises once there is more than `limit`.
std::string ReadAll(const Descriptor& file, const std::string& path, size_t limit) {
  std::string bytes;
  char block[1 << 16];
  while (const ssize_t count = read(file.number, block, sizeof block)) {
    if (count < 0 && errno != EINTR) Fail("read", path);
    if (count > 0) bytes.append(block, count);
    if (bytes.size() > limit) FailLonger(path, limit);
  }
  return bytes;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.number < 0) Fail("read", path);
  return ReadAll(file, path, std::string().max_size());
}

std::string ReadRegularFile(const std::string& path, size_t limit) {
  // Opening a FIFO would wait for its writer, and a terminal would become the controlling one.
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  struct stat status {};
  if (file.number < 0 || fstat(file.number, &status) != 0) Fail("read", path);
  if (!S_ISREG(status.st_mode)) throw IoError(fmt::format("cannot read {}: not a regular file", path));
  if (static_cast<uintmax_t>(status.st_size) > limit) FailLonger(path, limit);
  return ReadAll(file, path, limit);
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  RemoveLeftTemporaries(path);
  const std::string temporary = Temporary(path, gettid());
  try {
    const Descriptor file{open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (file.number < 0) Fail("write", path);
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
