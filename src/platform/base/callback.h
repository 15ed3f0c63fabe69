#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/errors.h"

namespace quorlen {

class ScriptFunction;

// What a callback calls, whatever its signature.
class CallbackTarget {
 public:
  virtual ~CallbackTarget() = default;

  // Equal for targets that count as the same callback.
  virtual const void* Identity() const { return this; }
  virtual const ScriptFunction* Script() const { return nullptr; }
};

template <class Signature>
class Callback;

// A host or script function of a fixed signature, or none. Copies share the function and compare equal, as do two
// callbacks made from one script function. A callback may drop or replace itself while it runs.
template <class Result, class... Args>
class Callback<Result(Args...)> {
 public:
  struct Target : CallbackTarget {
    virtual Result Invoke(Args... args) = 0;
  };

  Callback() = default;
  Callback(std::nullptr_t) {}
  explicit Callback(std::shared_ptr<Target> target) : _target(std::move(target)) {}
  template <class Function>
  requires(!std::is_same_v<Function, Callback> && std::is_invocable_r_v<Result, Function&, Args...>)
      Callback(Function function)
      : _target(static_cast<Target*>(new Host<Function>(std::move(function)))) {}

  Result operator()(Args... args) const {
    const std::shared_ptr<Target> pinned = _target;
    if (!pinned) throw MissingArgumentError("the callback is missing");
    return pinned->Invoke(std::forward<Args>(args)...);
  }

  explicit operator bool() const { return _target != nullptr; }
  bool operator==(const Callback& other) const { return Identity() == other.Identity(); }

  const void* Identity() const { return _target ? _target->Identity() : nullptr; }
  // The script function behind this callback; null for a host function.
  const ScriptFunction* Script() const { return _target ? _target->Script() : nullptr; }
  const std::shared_ptr<Target>& GetTarget() const { return _target; }

 private:
  template <class Function>
  struct Host final : Target {
    explicit Host(Function f) : function(std::move(f)) {}
    Result Invoke(Args... args) override { return static_cast<Result>(function(std::forward<Args>(args)...)); }
    Function function;
  };

  std::shared_ptr<Target> _target;
};

using Action = Callback<void()>;

}  // namespace quorlen
