/*
 * One position serves reads and writes alike; it stays between 0 and the length, since `copy` and
 * `replace` throw beyond the end.
 */
#include "platform/base/memory_stream.h"

#include "platform/base/errors.h"

namespace quorlen {

size_t MemoryStream::Read(std::span<char> block) {
  RequireOpen();
  const size_t count = _bytes.copy(block.data(), block.size(), _position);
  _position += count;
  return count;
}

void MemoryStream::Write(std::string_view bytes) {
  RequireOpen();
  // Overwrites what is there and appends the rest: 4 bytes at position 3 of 5 make 7.
  _bytes.replace(_position, bytes.size(), bytes);
  _position += bytes.size();
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t length = Length();
  const int64_t from = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::End ? length : _position;
  // Compared this way because `from + offset` could overflow.
  if (offset < -from || offset > length - from) throw OutOfRangeError("that position is outside the stream");
  return _position = from + offset;
}

int64_t MemoryStream::Length() const {
  RequireOpen();
  return std::ssize(_bytes);
}

void MemoryStream::RequireOpen() const {
  if (_closed) throw InvalidOperationError("the stream has been closed");
}

}  // namespace quorlen
