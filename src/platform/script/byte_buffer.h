#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// Bytes that a script hands to the host to be written into.
class ByteBuffer {
 public:
  // Filled with zeros.
  explicit ByteBuffer(int size);
  explicit ByteBuffer(std::string bytes) : _bytes(std::move(bytes)) {}

  int Length() const { return static_cast<int>(_bytes.size()); }
  char* Data() { return _bytes.data(); }
  const std::string& ToString() const { return _bytes; }

  int At(int index) const;
  void SetAt(int index, unsigned char value);
  void Append(std::string_view bytes) { _bytes += bytes; }

 private:
  size_t Checked(int index) const;

  std::string _bytes;
};

}  // namespace quorlen
