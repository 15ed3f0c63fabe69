/*
 * Keeps every size and index in range before the bytes are touched: both accessors go through the
 * one check in `Checked`, which throws for a bad index.
 */
#include "platform/script/byte_buffer.h"

#include <fmt/core.h>

#include "platform/base/errors.h"

namespace quorlen {

ByteBuffer::ByteBuffer(int size) {
  constexpr int kMaxSize = 1 << 30;
  if (size < 0 || size > kMaxSize) throw OutOfRangeError(fmt::format("a buffer cannot have {} bytes", size));
  _bytes.resize(size);
}

// By way of `unsigned char`, a stored 0xFF reads as 255, not as -1.
int ByteBuffer::At(int index) const { return static_cast<unsigned char>(_bytes[Checked(index)]); }

void ByteBuffer::SetAt(int index, unsigned char value) { _bytes[Checked(index)] = static_cast<char>(value); }

size_t ByteBuffer::Checked(int index) const {
  if (index < 0 || index >= Length()) throw OutOfRangeError(fmt::format("{} is outside {} bytes", index, Length()));
  return index;
}

}  // namespace quorlen
