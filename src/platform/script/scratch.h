#pragma once

// A buffer of this thread's that serves call after call.
namespace quorlen::script {

// This thread's `Value`, lent to one call at a time so that its memory is kept between calls; a call made inside that
// one (from a metamethod) gets a fresh value of its own. `Return` readies the thread's value for the next call: it
// clears it, or lets it go once it has grown large.
template <class Value, void (*Return)(Value&)>
class ScratchLease {
 public:
  ScratchLease() : _shared(!Slot().busy) { Slot().busy = true; }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  ~ScratchLease() {
    if (!_shared) return;
    Return(Slot().value);
    Slot().busy = false;
  }

  Value& operator*() { return _shared ? Slot().value : _own; }

 private:
  struct Shared {
    Value value;
    bool busy = false;
  };
  static Shared& Slot() {
    static thread_local Shared shared;
    return shared;
  }

  bool _shared;
  Value _own;
};

}  // namespace quorlen::script
