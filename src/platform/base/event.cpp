/*
 * Keeps an event's handlers in a shared list of slots, guarded by one lock for all events.
 * Snapshot hands out the list for walking without the lock, and TargetOf then fetches a handler
 * slot by slot. Append copies a list that a snapshot still holds, whereas removal empties the
 * shared slot, so a snapshot misses later additions but does notice removals.
 */
#include "platform/base/event.h"

#include <algorithm>
#include <mutex>

namespace quorlen {
namespace {

// Held for a few instructions at a time, and never while a handler runs or is destroyed.
std::mutex eventLock;

}  // namespace

// Removing a handler only empties its slot, so a list that is being raised never changes.
struct Subscription::Slot {
  std::shared_ptr<CallbackTarget> target;
};

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // Without this, the handler subscribed so far would stay on the event with nothing left to
    // remove it.
    Reset();
    _slot = std::move(other._slot);
  }
  return *this;
}

void Subscription::Reset() {
  // The weak pointer gives null once the list that owned the slot is gone, so a subscription may
  // outlive its event.
  const auto slot = std::exchange(_slot, {}).lock();
  if (!slot) return;
  // Declared before the guard and so destroyed after it: the handler's destructor may come back to
  // an event, and the lock is not recursive.
  std::shared_ptr<CallbackTarget> dropped;
  const std::lock_guard lock(eventLock);
  dropped = std::move(slot->target);
}

bool EventBase::IsEmpty() const {
  const std::lock_guard lock(eventLock);
  return !_slots || std::ranges::none_of(*_slots, [](const auto& slot) { return slot->target != nullptr; });
}

void EventBase::Clear() {
  std::vector<std::shared_ptr<CallbackTarget>> dropped;
  const std::lock_guard lock(eventLock);
  if (!_slots) return;
  // The slots are emptied as well as dropped, so that a snapshot in use sees them cleared.
  for (const auto& slot : *_slots) dropped.push_back(std::move(slot->target));
  _slots.reset();
}

void EventBase::AddTarget(std::shared_ptr<CallbackTarget> target) { Append(std::move(target)); }

Subscription EventBase::SubscribeTarget(std::shared_ptr<CallbackTarget> target) {
  Subscription subscription;
  subscription._slot = Append(std::move(target));
  return subscription;
}

std::weak_ptr<Subscription::Slot> EventBase::Append(std::shared_ptr<CallbackTarget> target) {
  if (!target) return {};
  const std::lock_guard lock(eventLock);
  if (!_slots) _slots = std::make_shared<Slots>();
  // Copies the pointers and not the slots, so a removal still reaches both lists.
  if (_slots.use_count() > 1) _slots = std::make_shared<Slots>(*_slots);
  if (_slots->size() >= _compactAt) {
    std::erase_if(*_slots, [](const auto& slot) { return !slot->target; });
    // With 10 handlers left, the next sweep waits for 24 slots, which keeps sweeps rare as the
    // list grows.
    _compactAt = _slots->size() * 2 + 4;
  }
  return _slots->emplace_back(std::make_shared<Subscription::Slot>(std::move(target)));
}

void EventBase::RemoveTarget(const void* identity) {
  std::shared_ptr<CallbackTarget> dropped;
  const std::lock_guard lock(eventLock);
  if (!_slots) return;
  // Searches from the back: of a callback added twice, the later one goes and the earlier stays.
  const auto found = std::find_if(_slots->rbegin(), _slots->rend(), [&](const auto& slot) {
    return slot->target && slot->target->Identity() == identity;
  });
  if (found != _slots->rend()) dropped = std::move((*found)->target);
}

std::shared_ptr<const EventBase::Slots> EventBase::Snapshot() const {
  const std::lock_guard lock(eventLock);
  return _slots;
}

std::shared_ptr<CallbackTarget> EventBase::TargetOf(const Subscription::Slot& slot) {
  const std::lock_guard lock(eventLock);
  // The returned copy keeps the handler alive while it is used, even if it is removed meanwhile.
  return slot.target;
}

}  // namespace quorlen
