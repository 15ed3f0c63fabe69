/*
 * Reads and writes a file through its POSIX descriptor, whose offset in the kernel is the stream's
 * position. After opening, the operations get the descriptor from `Descriptor`, which throws once
 * `Close` has set it to -1. A failed call goes straight to `Fail`, which reads `errno`, so no
 * other call may come in between.
 */
#include "platform/base/stream.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace quorlen {

FileStream::FileStream(std::string path, FileMode mode, FileAccess access) : _path(std::move(path)) {
  // In the order of the enums, which start at 1: `Truncate` is 5 and takes the fifth entry,
  // `O_TRUNC`.
  constexpr int kModes[] = {O_CREAT | O_EXCL, O_CREAT | O_TRUNC, 0, O_CREAT, O_TRUNC, O_CREAT | O_APPEND};
  constexpr int kAccesses[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if (access == FileAccess::Read && mode != FileMode::Open && mode != FileMode::OpenOrCreate) {
    throw ArgumentError("that mode needs write access");
  }
  _descriptor =
      OpenRegularFile(_path, kModes[static_cast<int>(mode) - 1] | kAccesses[static_cast<int>(access) - 1], "open");
  // `O_APPEND` moves the offset only when writing; without this the position would be 0 until
  // then.
  if (mode == FileMode::Append) lseek(_descriptor, 0, SEEK_END);
}

size_t FileStream::Read(std::span<char> block) {
  const ssize_t count = TEMP_FAILURE_RETRY(read(Descriptor(), block.data(), block.size()));
  if (count < 0) Fail("read");
  return count;
}

int FileStream::ReadByte() {
  char byte = 0;
  // The cast keeps a 0xFF byte, 255, apart from the -1 of the end.
  return FileStream::Read({&byte, 1}) ? static_cast<unsigned char>(byte) : -1;
}

void FileStream::Write(std::string_view bytes) {
  // `write` may take fewer bytes than it is given, so the rest goes round again. An empty write
  // still runs once, and so raises on a closed stream.
  do {
    const ssize_t count = TEMP_FAILURE_RETRY(write(Descriptor(), bytes.data(), bytes.size()));
    if (count < 0) Fail("write");
    bytes.remove_prefix(count);
  } while (!bytes.empty());
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t position = lseek(Descriptor(), offset, kOrigins[static_cast<int>(origin)]);
  if (position < 0) Fail("seek in");
  return position;
}

int64_t FileStream::Length() const {
  struct stat status {};
  if (fstat(Descriptor(), &status) != 0) Fail("read");
  return status.st_size;
}

void FileStream::Close() {
  // The descriptor is cleared, so that a second close, such as the destructor's, does nothing.
  if (_descriptor >= 0) close(std::exchange(_descriptor, -1));
}

int FileStream::Descriptor() const {
  if (_descriptor < 0) throw InvalidOperationError(fmt::format("{} has been closed", _path));
  return _descriptor;
}

void FileStream::Fail(std::string_view verb) const {
  throw IoError(fmt::format("cannot {} {}: {}", verb, _path, std::generic_category().message(errno)));
}

}  // namespace quorlen
