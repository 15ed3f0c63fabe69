#pragma once

#include <vector>

#include "platform/base/event.h"

namespace quorlen {

// Messages by type. Main thread only.
class MessageBus {
 public:
  // Every listener of the type has it before this returns.
  template <class Message>
  static void Send(const Message& message) {
    Listeners<Message>().Raise(message);
  }

 private:
  friend class ListenerGroup;

  template <class Message>
  static Event<const Message&>& Listeners() {
    static Event<const Message&> listeners;
    return listeners;
  }
};

// Listeners that leave the bus together, at the latest with this object.
class ListenerGroup {
 public:
  // One handler for each of the types, in their order.
  template <class... Messages>
  void Listen(auto handler) {
    (_subscriptions.push_back(MessageBus::Listeners<Messages>().Subscribe(handler)), ...);
  }
  void RemoveAll() { _subscriptions.clear(); }

 private:
  std::vector<Subscription> _subscriptions;
};

}  // namespace quorlen
