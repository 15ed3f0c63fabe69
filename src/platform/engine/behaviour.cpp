/*
 * Keeps each behaviour's running state in step with its object, its enabled flag and editing mode,
 * and makes the per-frame calls from one roster per pass. Refresh compares the wanted state with
 * the present one and joins or leaves the rosters. A new behaviour joins only the first-frame
 * roster; running that call puts it on the others.
 */
#include "platform/engine/behaviour.h"

#include "platform/base/log.h"
#include "platform/engine/editing.h"

namespace quorlen {
namespace {

// The behaviours of one pass, in the order they joined. One that leaves only empties its place.
struct Roster {
  std::vector<Behaviour*> members;
  bool hasGaps = false;
};

Roster rosters[4];

bool MayRun(Behaviour& behaviour) { return !Editing::IsOn() || dynamic_cast<RunsWhileEditing*>(&behaviour); }

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
  _enabled = enabled;
  Refresh();
}

void Behaviour::EnsureCreated() {
  if (_created || IsDying() || !_owner || !_owner->IsActiveInHierarchy() || !MayRun(*this)) return;
  // Both flags go up before the call: a nested EnsureCreated does nothing, and a SetEnabled inside
  // Created cannot bring on Enabled until Created has returned.
  _created = _creating = true;
  LogErrors([this] { Created(); });
  _creating = false;
}

void Behaviour::Refresh() {
  if (!IsAttached()) return;
  EnsureCreated();
  // Asked twice, because whatever waits for one of the routines may switch the object on again.
  const auto isActive = [this] { return !IsDying() && _owner->IsActiveInHierarchy(); };
  if (!isActive()) StopAllRoutines();
  const bool shouldRun = isActive() && _enabled && !_creating && MayRun(*this);
  if (shouldRun == _running) return;
  // Set before the callbacks, so that a Refresh from inside Enabled or Disabled compares with the
  // new state.
  _running = shouldRun;
  if (_running) {
    JoinPasses();
    LogErrors([this] { Enabled(); });
  } else {
    for (int pass = 0; pass < kPassCount; ++pass) Leave(static_cast<Pass>(pass), kUnlisted);
    LogErrors([this] { Disabled(); });
  }
}

void Behaviour::Finish() {
  if (std::exchange(_created, false)) LogErrors([this] { Destroyed(); });
}

void Behaviour::JoinPasses() {
  for (int pass = 0; pass < kPassCount; ++pass) {
    if (_places[pass] != kUnlisted) continue;
    _places[pass] = static_cast<int>(rosters[pass].members.size());
    rosters[pass].members.push_back(this);
    // Until FirstFrame has run, the later passes must not see it. Afterwards this place is kNever
    // and the loop goes on to them.
    if (pass == kFirstFrame) return;
  }
}

void Behaviour::Leave(Pass pass, int place) {
  // An absent behaviour keeps its mark, so kNever survives switching off and on again.
  if (_places[pass] < 0) return;
  rosters[pass].members[_places[pass]] = nullptr;
  rosters[pass].hasGaps = true;
  _places[pass] = place;
}

void Behaviour::RunFirstFrame() {
  Leave(kFirstFrame, kNever);
  JoinPasses();
  FirstFrame();
}

void Behaviour::RunPass(Pass pass) {
  static constexpr void (Behaviour::*kCalls[])() = {&Behaviour::RunFirstFrame, &Behaviour::FixedUpdate,
                                                    &Behaviour::Update, &Behaviour::LateUpdate};
  const auto call = kCalls[pass];
  std::vector<Behaviour*>& members = rosters[pass].members;
  // The count is fixed beforehand, so whoever joins during the pass waits for its next run.
  // Indexing stays valid when joining reallocates the vector.
  for (size_t i = 0, count = members.size(); i < count; ++i) {
    if (Behaviour* behaviour = members[i]) LogErrors([&] { (behaviour->*call)(); });
  }
  if (!std::exchange(rosters[pass].hasGaps, false)) return;
  // Places are indices, so closing gaps renumbers them: in {A, null, C}, C moves from 2 to 1.
  std::erase(members, nullptr);
  for (size_t i = 0; i < members.size(); ++i) members[i]->_places[pass] = static_cast<int>(i);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!routine) throw MissingArgumentError("the routine is missing");
  if (IsDying() || !_owner->IsActiveInHierarchy()) {
    Log::Error("A routine cannot start on \"{}\", which is switched off", Name());
    return nullptr;
  }
  return RunningRoutine::Start(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  // Bounded, because what a stop runs may start another routine.
  for (size_t left = _routines.size(); left > 0 && !_routines.empty(); --left) _routines.back()->Stop();
}

}  // namespace quorlen
