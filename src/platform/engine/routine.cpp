/*
 * Keeps started routines in one list and resumes each when its wait is over. A `co_await` writes
 * its condition into the run through `await_transform`; StepAll checks it with IsDue, and Step
 * resumes the innermost coroutine until one suspends on a real wait. Stop takes the run off its
 * host, and End destroys the coroutine frames and reports the outcome as an Operation. The script
 * part makes a routine of a Lua coroutine by awaiting what that yields.
 */
#include "platform/engine/routine.h"

#include <vector>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/script/script.h"

namespace quorlen {
namespace {

// Ended routines stay here until the end-of-frame pass. Start may append while StepAll walks the
// list, so entries are erased only after the walk.
std::vector<RoutineHandle> running;
int64_t lastEndOfFrame = 0;

}  // namespace

Routine Routine::promise_type::get_return_object() {
  Routine routine;
  routine._frame = Frame::from_promise(*this);
  return routine;
}

Routine::promise_type::Suspension Routine::promise_type::await_transform(NextFrame) {
  _run->_wait = RunningRoutine::Wait::Frame;
  _run->_earliestFrame = Time::FrameCount() + 1;
  return {};
}

Routine::promise_type::Suspension Routine::promise_type::await_transform(EndOfFrame) {
  _run->_wait = RunningRoutine::Wait::EndOfFrame;
  // If frame 9 had the latest such pass, a wait begun during frame 10 ends in frame 10. Begun
  // inside the pass of frame 10, it ends in frame 11.
  _run->_earliestFrame = lastEndOfFrame + 1;
  return {};
}

Routine::promise_type::Suspension Routine::promise_type::await_transform(WaitForSeconds wait) {
  // Sets `_earliestFrame`, so that even zero seconds last until a later frame. It sets `_wait`
  // too, and so must come first.
  await_transform(NextFrame());
  _run->_wait = RunningRoutine::Wait::GameTime;
  _run->_until = Time::Now() + wait.seconds;
  return {};
}

Routine::promise_type::Suspension Routine::promise_type::await_transform(WaitForRealSeconds wait) {
  await_transform(NextFrame());
  _run->_wait = RunningRoutine::Wait::RealTime;
  _run->_until = Time::RealSinceStartup() + wait.seconds;
  return {};
}

Routine::promise_type::Suspension Routine::promise_type::await_transform(std::shared_ptr<Operation> operation) {
  // A stopped run suspends even with nothing to wait for, which gives Step the control it needs to
  // end it.
  if (!operation || operation->IsDone()) return {.ready = !_run->_stopped};
  _run->_wait = RunningRoutine::Wait::Operation;
  // Lifts the frame limit of an earlier wait: the routine may go on in the frame in which the
  // operation finishes.
  _run->_earliestFrame = 0;
  _run->_awaited = std::move(operation);
  return {};
}

Routine::promise_type::Nested Routine::promise_type::await_transform(Routine inner) {
  // The outer promise owns the inner routine, so destroying the outer frame unwinds both.
  _inner = std::move(inner);
  if (!_inner) return {};
  promise_type& promise = _inner._frame.promise();
  // Stopping a routine unwinds its nested ones recursively.
  constexpr int kMaxNesting = 1000;
  // The outermost routine has level 0. Level 1000 passes, and 1001 raises in the routine that
  // awaits.
  if ((promise._nesting = _nesting + 1) > kMaxNesting) throw OverflowError("routines are nested too deeply");
  promise._run = _run;
  promise._outer = Frame::from_promise(*this);
  // Step notices the change and resumes the inner routine within the same step.
  _run->_current = _inner._frame;
  return {.inner = _inner._frame};
}

void Routine::promise_type::Nested::await_resume() const {
  if (!inner) return;
  // Taken out of the outer promise, the ended frame is destroyed on leaving this function, also
  // when its error is rethrown.
  const Routine ended = std::move(inner.promise()._outer.promise()._inner);
  if (inner.promise()._error) std::rethrow_exception(inner.promise()._error);
}

RoutineHandle RunningRoutine::Start(Behaviour& host, Routine routine) {
  RequireStackRoom();
  const auto run = std::make_shared<RunningRoutine>();
  run->_root = std::move(routine);
  run->_current = run->_root._frame;
  run->_current.promise()._run = run.get();
  run->_host = &host;
  run->_placeInHost = host._routines.size();
  host._routines.push_back(run.get());
  running.push_back(run);
  // Runs up to the first wait, so the handle given back may be done already.
  run->Step();
  return run;
}

void RunningRoutine::StepAll(bool endOfFrame) {
  // Set before the steps, so that a routine which awaits EndOfFrame again in this pass is not due
  // until a later frame.
  if (endOfFrame) lastEndOfFrame = Time::FrameCount();
  // Routines started by this pass have had their first step.
  for (size_t i = 0, count = running.size(); i < count; ++i) {
    if (running[i]->IsDue(endOfFrame)) running[i]->Step();
  }
  if (endOfFrame) std::erase_if(running, [](const RoutineHandle& run) { return run->IsDone(); });
}

bool RunningRoutine::IsDue(bool endOfFrame) const {
  // EndOfFrame waits belong to the end-of-frame pass, and the other kinds to the ordinary one.
  if (_stopped || (_wait == Wait::EndOfFrame) != endOfFrame || Time::FrameCount() < _earliestFrame) return false;
  switch (_wait) {
    case Wait::GameTime:
      return Time::HasReached(Time::Now(), _until);
    case Wait::RealTime:
      return Time::HasReached(Time::RealSinceStartup(), _until);
    case Wait::Operation:
      return _awaited->IsDone();
    default:
      return true;
  }
}

void RunningRoutine::Step() {
  _awaited = nullptr;
  // Makes Stop leave End to this method: a coroutine must not be destroyed while it runs.
  _stepping = true;
  while (!_stopped) {
    const Routine::Frame frame = _current;
    frame.resume();
    if (frame.done()) {
      // Control returns to the awaiting routine, which the next turn resumes; `await_resume`
      // raises the inner error there.
      _current = frame.promise()._outer;
      if (!_current) Stop();
    } else if (frame == _current) {
      // The current frame is unchanged, so it suspended on a wait and not on an inner routine.
      break;
    }
  }
  _stepping = false;
  if (_stopped) End();
}

void RunningRoutine::Stop() {
  if (std::exchange(_stopped, true)) return;
  std::vector<RunningRoutine*>& siblings = std::exchange(_host, nullptr)->_routines;
  // The last sibling fills the gap: of three, stopping the one at 0 moves the one at 2 there. If
  // this is the last itself, the two writes change nothing.
  siblings.back()->_placeInHost = _placeInHost;
  siblings[_placeInHost] = siblings.back();
  siblings.pop_back();
  if (!_stepping) End();
}

void RunningRoutine::End() {
  // The promise dies with the frame, so its error is copied out before `_root` is cleared. A
  // routine stopped at a wait has no error and counts as succeeded.
  const std::exception_ptr error = _root._frame.promise()._error;
  _awaited = nullptr;
  _root = {};
  if (!error) return Finish();
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(e);
    Fail(e.what());
  }
}

// The parameter lives in the coroutine frame and keeps the operation alive. A failure is not
// raised here; the caller has to ask the operation.
Routine WaitFor(std::shared_ptr<Operation> operation) { co_await operation; }

namespace script {
namespace {

Routine RunScripted(ScriptCoroutine coroutine);

Routine TakeRoutine(Routine& held) {
  if (!held) throw InvalidOperationError("the routine has been started before");
  // Leaves `held` empty, which is how a second use is noticed.
  return std::move(held);
}

// Turns what a script yielded into something to await in line.
Routine Await(Value yielded) {
  if (const auto seconds = yielded.IfNumber()) {
    co_await WaitForSeconds{*seconds};
  } else if (const auto* wait = yielded.IfObject<WaitForSeconds>()) {
    co_await *wait;
  } else if (const auto* realWait = yielded.IfObject<WaitForRealSeconds>()) {
    co_await *realWait;
  } else if (yielded.IfObject<EndOfFrame>()) {
    co_await EndOfFrame();
  } else if (const auto operation = yielded.IfShared<Operation>(); operation && !operation->IsDone()) {
    // A finished operation goes to the last branch instead and costs the script a frame, where
    // `co_await` would go on at once.
    co_await operation;
  } else if (auto* routine = yielded.IfObject<Routine>()) {
    co_await TakeRoutine(*routine);
  } else if (const auto* function = yielded.If<ScriptFunction>()) {
    co_await RunScripted(ScriptCoroutine::From(*function));
  } else {
    co_await NextFrame();
  }
}

// Ends quietly with its VM. Stopped part-way, it closes the script's to-be-closed variables, as an end would.
Routine RunScripted(ScriptCoroutine coroutine) {
  // Destroyed before the parameter it refers to, both at the end and when the frame is destroyed
  // at a wait.
  const struct Closing {
    const ScriptCoroutine& coroutine;
    ~Closing() {
      if (coroutine.IsAlive()) LogErrors([&] { coroutine.Close(); });
    }
  } closing{coroutine};
  for (Value yielded; coroutine.IsAlive() && coroutine.Resume(yielded);) co_await Await(std::move(yielded));
}

}  // namespace

bool Marshal<Routine>::Is(lua_State* L, int index) {
  return KindAt(L, index) == Kind::Function || KindAt(L, index) == Kind::Thread ||
         IsInstance(L, index, classOf<Routine>);
}

Routine Marshal<Routine>::Read(lua_State* L, int index) {
  if (KindAt(L, index) == Kind::Function || KindAt(L, index) == Kind::Thread) {
    // Suspends at its start, so the script is first resumed when the routine is started or
    // awaited.
    return RunScripted(ScriptCoroutine::From(ScriptHandle(L, index)));
  }
  return TakeRoutine(*static_cast<Routine*>(ReadAddress(L, index, classOf<Routine>)));
}

void Marshal<Routine>::Push(lua_State* L, Routine routine) {
  routine ? PushInstance(L, InstanceOf(std::make_shared<Routine>(std::move(routine)))) : PushNil(L);
}

}  // namespace script
}  // namespace quorlen
