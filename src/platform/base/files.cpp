#include "platform/base/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/base/errors.h"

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

}  // namespace

std::string ReadFile(const std::string& path) {
  const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.number < 0) Fail("read", path);
  std::string bytes;
  char block[1 << 16];
  while (const ssize_t count = read(file.number, block, sizeof block)) {
    if (count < 0 && errno != EINTR) Fail("read", path);
    if (count > 0) bytes.append(block, count);
  }
  return bytes;
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const std::string temporary = fmt::format("{}.{}.new", path, gettid());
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
