#pragma once

#include <memory>
#include <vector>

#include "platform/base/callback.h"
#include "platform/base/log.h"

namespace quorlen {

// Keeps a handler on an event for as long as it lives. It may outlive the event.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&&) = default;
  Subscription& operator=(Subscription&& other) noexcept;
  ~Subscription() { Reset(); }

  void Reset();

 private:
  friend class EventBase;
  struct Slot;

  std::weak_ptr<Slot> _slot;
};

// The part of an event that does not depend on its arguments.
class EventBase {
 public:
  EventBase() = default;
  EventBase(EventBase&&) = default;

  bool IsEmpty() const;
  void Clear();

 protected:
  using Slots = std::vector<std::shared_ptr<Subscription::Slot>>;

  void AddTarget(std::shared_ptr<CallbackTarget> target);
  Subscription SubscribeTarget(std::shared_ptr<CallbackTarget> target);
  void RemoveTarget(const void* identity);
  std::shared_ptr<const Slots> Snapshot() const;
  static std::shared_ptr<CallbackTarget> TargetOf(const Subscription::Slot& slot);

 private:
  std::weak_ptr<Subscription::Slot> Append(std::shared_ptr<CallbackTarget> target);

  std::shared_ptr<Slots> _slots;
  size_t _compactAt = 0;
};

// Handlers called in the order they were added. One added during a raise waits for the next; one removed during a
// raise is not called. Any thread may add and remove, and a handler may destroy the event.
template <class... Args>
class Event : public EventBase {
 public:
  using Handler = Callback<void(Args...)>;

  void Add(const Handler& handler) { AddTarget(handler.GetTarget()); }
  // Removes the latest handler equal to this one.
  void Remove(const Handler& handler) { RemoveTarget(handler.Identity()); }
  Subscription Subscribe(const Handler& handler) { return SubscribeTarget(handler.GetTarget()); }

  // A handler's error ends the raise and reaches the caller.
  void Raise(Args... args) const {
    Visit([&](auto& target) { target.Invoke(args...); });
  }

  // A handler's error is logged and the others still run.
  void RaiseLogged(Args... args) const {
    Visit([&](auto& target) { LogErrors([&] { target.Invoke(args...); }); });
  }

 private:
  void Visit(auto call) const {
    const auto slots = Snapshot();
    if (!slots) return;
    for (const auto& slot : *slots) {
      if (const auto target = TargetOf(*slot)) call(static_cast<typename Handler::Target&>(*target));
    }
  }
};

}  // namespace quorlen
