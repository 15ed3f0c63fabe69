#pragma once

#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace quorlen {

// A clock in milliseconds, and a time that follows it in whole steps.
class IDatetime {
 public:
  virtual ~IDatetime() = default;

  virtual int64_t Now() const = 0;
  virtual int64_t NowActualTime() const = 0;
};

// Keeps items until their end points, on a dial of `count` slots of `step` milliseconds. What lies beyond one turn
// waits in an outer wheel, whose slots each span that turn. Adding and removing cost the same however many wait.
template <class T>
class TimeWheel {
  struct Entry;
  using TimeWheelSlot = std::list<Entry>;
  struct Entry {
    T item;
    int64_t endPoint;
    TimeWheel* wheel;  // null once it is due
    TimeWheelSlot* slot;
  };

 public:
  // Valid until it is removed.
  using Handle = typename TimeWheelSlot::iterator;

  TimeWheel(const IDatetime& time, int count, int64_t step) : _dateTime(time), _tickLength(step), _dial(count) {}
  TimeWheel(const TimeWheel&) = delete;

  // What is overdue becomes due at the next step.
  Handle AddTimer(T item, int64_t endPoint) {
    TimeWheelSlot made{{std::move(item), endPoint}};
    const Handle entry = made.begin();
    Place(made, entry, _dateTime.Now() + _tickLength);
    return entry;
  }

  // Also of an entry that is due.
  void RemoverTimer(Handle entry) {
    if (entry->wheel) --entry->wheel->_size;
    entry->slot->erase(entry);
  }

  // The next time at which `Tick` may have work. The steps before it can be left out.
  int64_t NextBusyTime() const {
    if (_size > 0) return (_dateTime.Now() / _tickLength + 1) * _tickLength;
    return _nextWheel ? _nextWheel->NextBusyTime() : std::numeric_limits<int64_t>::max();
  }

  // Call when the time has moved to a new step. The entries of that step become due, and stay so until removed.
  void Tick() {
    const int64_t now = _dateTime.Now();
    if (_nextWheel && now % CycleLength() == 0) {
      _nextWheel->Tick();
      while (_nextWheel->HasDue()) Place(_nextWheel->_due, _nextWheel->FirstDue(), now);
    }
    TimeWheelSlot& slot = GetSlot(now);
    for (Entry& entry : slot) {
      entry.wheel = nullptr;
      entry.slot = &_due;
    }
    _size -= slot.size();
    _due.splice(_due.end(), slot);
  }

  bool HasDue() const { return !_due.empty(); }
  Handle FirstDue() { return _due.begin(); }

 private:
  int64_t CycleLength() const { return std::ssize(_dial) * _tickLength; }
  TimeWheelSlot& GetSlot(int64_t endPoint) { return _dial[endPoint % CycleLength() / _tickLength]; }
  // Whether the end lies beyond this wheel's reach.
  bool Check(int64_t endPoint) const { return CycleLength() < endPoint - _dateTime.Now(); }

  void Place(TimeWheelSlot& from, Handle entry, int64_t earliest) {
    if (Check(entry->endPoint)) {
      if (!_nextWheel) _nextWheel = std::make_unique<TimeWheel>(_dateTime, _dial.size(), CycleLength());
      return _nextWheel->Place(from, entry, earliest);
    }
    entry->wheel = this;
    entry->slot = &GetSlot(std::max(entry->endPoint, earliest));
    entry->slot->splice(entry->slot->end(), from, entry);
    ++_size;
  }

  const IDatetime& _dateTime;
  int64_t _tickLength;
  std::vector<TimeWheelSlot> _dial;
  size_t _size = 0;  // of the entries on the dial
  TimeWheelSlot _due;
  std::unique_ptr<TimeWheel> _nextWheel;
};

}  // namespace quorlen
