#pragma once

#include "platform/base/stream.h"

namespace quorlen {

// A stream over bytes of its own, which grow as it is written. Its position stays within them.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(std::string bytes = {}) : _bytes(std::move(bytes)) {}

  // Also after it is closed.
  const std::string& Bytes() const { return _bytes; }

  size_t Read(std::span<char> block) override;
  void Write(std::string_view bytes) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Length() const override;
  void Close() override { _closed = true; }

 private:
  void RequireOpen() const;

  std::string _bytes;
  size_t _position = 0;
  bool _closed = false;
};

}  // namespace quorlen
