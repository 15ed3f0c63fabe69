#pragma once

// The memory of "rapidjson": where it runs out, a call raises and leaves what it was changing as it was.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/base/errors.h"

namespace quorlen::json {

// Memory set aside, while it lives, for one allocation of this thread's that must not fail. The library grows an
// object's count of room before it gets the room, so an object of a document that failed to grow would be left broken.
class MemoryReserve {
 public:
  explicit MemoryReserve(size_t size) : _block(std::malloc(size)), _size(size), _outer(current) {
    if (!_block) throw Error("not enough memory");
    current = this;
  }
  MemoryReserve(const MemoryReserve&) = delete;
  ~MemoryReserve() {
    current = _outer;
    std::free(_block);
  }

  // Serves an allocation that failed, moving the old block's bytes into the reserve, once.
  static void* Take(size_t size, void* old, size_t oldSize) {
    MemoryReserve* reserve = current;
    if (!reserve || !reserve->_block || size > reserve->_size) throw Error("not enough memory");
    void* block = std::exchange(reserve->_block, nullptr);
    if (old) std::memcpy(block, old, std::min(oldSize, size));
    std::free(old);
    return block;
  }

 private:
  static inline thread_local MemoryReserve* current = nullptr;

  void* _block;
  size_t _size;
  MemoryReserve* _outer;
};

// The library's allocator for what the module holds. Where memory runs out it raises, rather than go on with a null
// block as the library would, unless a reserve serves.
struct CheckedAllocator {
  static const bool kNeedFree = true;
  void* Malloc(size_t size) {
    if (!size) return nullptr;
    void* block = std::malloc(size);
    return block ? block : MemoryReserve::Take(size, nullptr, 0);
  }
  void* Realloc(void* old, size_t oldSize, size_t size) {
    if (!size) return std::free(old), nullptr;
    void* block = std::realloc(old, size);
    return block ? block : MemoryReserve::Take(size, old, oldSize);
  }
  static void Free(void* block) { std::free(block); }
};

}  // namespace quorlen::json
