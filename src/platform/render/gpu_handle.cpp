/*
 * Makes and releases graphics objects through a table with one pair of GL calls for each kind; the
 * first call of `Name` makes the object.
 */
#include "platform/render/gpu_handle.h"

#include <GLES3/gl3.h>

#include "platform/render/display.h"

namespace quorlen {
namespace {

// By `GpuHandle::Kind`.
constexpr struct {
  void (*make)(GLsizei, GLuint*);
  void (*release)(GLsizei, const GLuint*);
} kKinds[] = {{glGenBuffers, glDeleteBuffers},
              {glGenVertexArrays, glDeleteVertexArrays},
              {glGenTextures, glDeleteTextures},
              {glGenRenderbuffers, glDeleteRenderbuffers},
              {glGenFramebuffers, glDeleteFramebuffers}};

}  // namespace

GpuHandle::~GpuHandle() {
  // Without a display there is no context to release it in.
  if (_name && Display::IsOpen()) kKinds[static_cast<int>(_kind)].release(1, &_name);
}

unsigned GpuHandle::Name() {
  if (!_name) kKinds[static_cast<int>(_kind)].make(1, &_name);
  return _name;
}

}  // namespace quorlen
