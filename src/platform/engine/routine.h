#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/operation.h"
#include "platform/script/script_class.h"

struct lua_State;

namespace quorlen {

class Behaviour;
class RunningRoutine;

// What a routine can `co_await`, besides another `Routine` and a `std::shared_ptr` to an `Operation`.
struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  double seconds;  // of game time
};
struct WaitForRealSeconds {
  double seconds;
};

// A frame-stepped routine: a coroutine that does nothing until a behaviour starts it or another routine awaits it.
//
// It outlives the call that made it, so take parameters by value, and do not write one as a lambda with captures. GCC
// 12 destroys a lambda's captures twice when the lambda is written inside a `co_await` expression: name it first.
class [[nodiscard]] Routine {
 public:
  class promise_type;

  Routine() = default;
  Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(_frame, other._frame);
    return *this;
  }
  ~Routine() {
    if (_frame) _frame.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(_frame); }

 private:
  friend class RunningRoutine;
  using Frame = std::coroutine_handle<promise_type>;

  Frame _frame;
};

class Routine::promise_type {
 public:
  struct Suspension : std::suspend_always {
    bool await_ready() const noexcept { return ready; }
    bool ready = false;
  };
  struct Nested : std::suspend_always {
    bool await_ready() const noexcept { return !inner; }
    void await_resume() const;
    Frame inner;
  };

  Routine get_return_object();
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const {}
  void unhandled_exception() { _error = std::current_exception(); }

  Suspension await_transform(NextFrame);
  Suspension await_transform(EndOfFrame);
  Suspension await_transform(WaitForSeconds wait);
  Suspension await_transform(WaitForRealSeconds wait);
  // Goes on at once when it is null or done.
  Suspension await_transform(std::shared_ptr<Operation> operation);
  // Runs `inner` in line. Its error is raised here.
  Nested await_transform(Routine inner);

 private:
  friend class RunningRoutine;

  RunningRoutine* _run = nullptr;
  Frame _outer;
  Routine _inner;
  int _nesting = 0;
  std::exception_ptr _error;
};

// A routine that has been started. It is done once it has ended, failed or been stopped.
class RunningRoutine : public Operation {
 public:
  // Unwinds its locals. Called from inside the routine, it takes effect at the next `co_await`.
  void Stop();

 private:
  friend class Behaviour;
  friend class Engine;
  friend class Routine::promise_type;
  enum class Wait : char { Frame, EndOfFrame, GameTime, RealTime, Operation };

  static std::shared_ptr<RunningRoutine> Start(Behaviour& host, Routine routine);
  static void StepAll(bool endOfFrame);

  bool IsDue(bool endOfFrame) const;
  void Step();
  void End();

  Routine _root;
  Routine::Frame _current;
  Behaviour* _host = nullptr;
  size_t _placeInHost = 0;
  Wait _wait = Wait::Frame;
  int64_t _earliestFrame = 0;
  double _until = 0;
  std::shared_ptr<Operation> _awaited;
  bool _stepping = false;
  bool _stopped = false;
};

using RoutineHandle = std::shared_ptr<RunningRoutine>;

// Waits for an operation, as a routine.
Routine WaitFor(std::shared_ptr<Operation> operation);

namespace script {

template <class T>
struct Marshal;

// From a script, a routine is one that the host gave it, or a function or coroutine. What that yields is awaited:
// nothing for the next frame, a number of seconds, one of the wait types, an operation, or another routine.
template <>
struct Marshal<Routine> {
  static std::string Name(const ClassNamer&) { return "routine"; }
  static bool Is(lua_State* L, int index);
  static Routine Read(lua_State* L, int index);
  static void Push(lua_State* L, Routine routine);
};

}  // namespace script
}  // namespace quorlen
