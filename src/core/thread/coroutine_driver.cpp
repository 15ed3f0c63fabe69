/*
 * Keeps a hidden host object that runs the routines, and weak references to them: a list for those
 * started by index, a map for those started by name. `Reset` builds this state and `Destroy` drops
 * it; starting without a host raises. The map is shared with the named routines, which erase their
 * name when they finish.
 */
#include "core/thread/coroutine_driver.h"

#include <fmt/core.h>

#include <bit>

namespace quorlen {

CoroutineDriver::CoroutineDriver(bool isDontDestroy, std::string name)
    : _isDontDestroy(isDontDestroy), _name(std::move(name)) {
  Reset(nullptr);
}

void CoroutineDriver::Destroy(const Action& callback) {
  if (const Ref<CoroutineRuntime> host = std::exchange(Runtime, nullptr)) host->Owner().DestroyImmediate();
  _coroutines = {};
  if (callback) callback();
}

void CoroutineDriver::Reset(const Action& callback) {
  Destroy(nullptr);
  // A new map, not a cleared one: a routine from before may still hold the old map, and its late
  // erase must not touch new names.
  _coroutineMaper = std::make_shared<Names>();
  const Ref<SceneObject> host = SceneObject::Create(_name);
  host->Hide();
  if (_isDontDestroy) host->KeepAcrossScenes();
  Runtime = host->AddComponent<CoroutineRuntime>();
  if (callback) callback();
}

CoroutineRuntime& CoroutineDriver::Host() const {
  if (!Runtime) throw InvalidOperationError(fmt::format("the routine driver \"{}\" has no host: reset it", _name));
  return *Runtime;
}

RoutineHandle CoroutineDriver::GetCoroutineAtIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _coroutines.size()) {
    throw OutOfRangeError(fmt::format("\"{}\" has no routine {}", _name, index));
  }
  return _coroutines[index].lock();
}

int CoroutineDriver::Start(Routine routine) {
  RoutineHandle running = Host().StartRoutine(std::move(routine));
  _coroutines.emplace_back(running);
  // An expired entry still holds its routine's memory, so each doubling of the list lets those go.
  if (std::has_single_bit(_coroutines.size())) {
    for (std::weak_ptr<RunningRoutine>& entry : _coroutines) {
      // Only the reference is dropped, not the slot, so indexes already given out stay right. The
      // sweep runs at sizes 1, 2, 4, 8 and so on.
      if (entry.expired()) entry.reset();
    }
  }
  return static_cast<int>(_coroutines.size()) - 1;
}

Routine CoroutineDriver::RunNamed(std::shared_ptr<Names> names, std::string name, Routine routine) {
  co_await std::move(routine);
  names->erase(name);
}

void CoroutineDriver::Start(const std::string& name, Routine routine) {
  const std::shared_ptr<Names> names = _coroutineMaper;
  const RoutineHandle running = Host().StartRoutine(RunNamed(names, name, std::move(routine)));
  (*names)[name] = running;
}

void CoroutineDriver::Start(const std::string& name, RoutineHandle running) {
  Start(name, WaitFor(std::move(running)));
}

void CoroutineDriver::Stop(const std::string& name) {
  // The name is taken out here because a stopped routine does not reach the erase in `RunNamed`.
  // An unknown name gives an empty node, and nothing happens.
  if (const auto entry = _coroutineMaper->extract(name)) Stop(entry.mapped().lock());
}

void CoroutineDriver::Stop(const RoutineHandle& running) {
  if (running) running->Stop();
}

void CoroutineDriver::Stop(int index) { Stop(GetCoroutineAtIndex(index)); }

}  // namespace quorlen
