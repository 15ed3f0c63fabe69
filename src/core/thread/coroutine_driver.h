#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace quorlen {

// Runs routines on a host object of its own, and finds them again by index or by name.
class ICoroutineDriver {
 public:
  virtual ~ICoroutineDriver() = default;

  RoutineHandle operator[](int index) const { return GetCoroutineAtIndex(index); }
  // Ends every routine and the host. Only `Reset` makes the driver usable again.
  virtual void Destroy(const Action& callback) = 0;
  // Null once the routine has ended and nothing holds its handle. Raises for an index that was never given out.
  virtual RoutineHandle GetCoroutineAtIndex(int index) const = 0;
  // Ends every routine, and starts afresh with a new host.
  virtual void Reset(const Action& callback) = 0;
  // Takes the name over without stopping a routine that held it.
  virtual void Start(const std::string& name, Routine routine) = 0;
  virtual void Start(const std::string& name, RoutineHandle running) = 0;
  virtual void Stop(const std::string& name) = 0;
  // Gives the routine's index, counted from 0 since the last `Reset`.
  virtual int Start(Routine routine) = 0;
  virtual void Stop(const RoutineHandle& running) = 0;
  virtual void Stop(int index) = 0;
};

// Only hosts routines.
class CoroutineRuntime : public Behaviour {};

class CoroutineDriver : public ICoroutineDriver {
 public:
  CoroutineDriver(bool isDontDestroy, std::string name);

  void Destroy(const Action& callback) final;
  RoutineHandle GetCoroutineAtIndex(int index) const final;
  void Reset(const Action& callback) final;
  void Start(const std::string& name, Routine routine) final;
  void Start(const std::string& name, RoutineHandle running) final;
  void Stop(const std::string& name) final;
  int Start(Routine routine) final;
  void Stop(const RoutineHandle& running) final;
  void Stop(int index) final;

  Ref<CoroutineRuntime> Runtime;

 private:
  using Names = std::map<std::string, std::weak_ptr<RunningRoutine>>;

  static Routine RunNamed(std::shared_ptr<Names> names, std::string name, Routine routine);
  CoroutineRuntime& Host() const;

  std::vector<std::weak_ptr<RunningRoutine>> _coroutines;
  // Shared with the named routines, which may outlive the driver.
  std::shared_ptr<Names> _coroutineMaper;
  bool _isDontDestroy;
  std::string _name;
};

}  // namespace quorlen
