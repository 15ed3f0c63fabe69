#pragma once

#include <utility>

namespace quorlen {

// Owns the graphics card's copy of something. It is made on first use, so without a display it stays empty.
class GpuHandle {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Renderbuffer, Framebuffer };

  explicit GpuHandle(Kind kind) : _kind(kind) {}
  GpuHandle(GpuHandle&& other) noexcept : _kind(other._kind), _name(std::exchange(other._name, 0)) {}
  GpuHandle& operator=(GpuHandle&& other) noexcept {
    std::swap(_kind, other._kind);
    std::swap(_name, other._name);
    return *this;
  }
  ~GpuHandle();

  bool Exists() const { return _name != 0; }
  unsigned Name();

 private:
  Kind _kind;
  unsigned _name = 0;
};

}  // namespace quorlen
