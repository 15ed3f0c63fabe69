/*
 * Resets and plays a window's animations by key word. CheckedItems finds the targets if need be
 * and raises on an item that cannot play. PlayItems then runs an ItemPlay for the chosen items,
 * and that runs TweenAction::Play for the targets of the actions that know the word. Both levels
 * keep their routines in a Plays, so stopping the outer routine stops those inside it.
 */
#include "ui/tween/tween_doing.h"

#include <algorithm>

#include "platform/base/text.h"
#include "platform/reflect/saved.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/scroll_view.h"
#include "platform/toolkit/toggle.h"
#include "ui/tween/engine_tweens.h"

namespace quorlen {
namespace {

// Routines that run side by side, and end with whoever waits for them.
class Plays {
 public:
  Plays() = default;
  // A copy would stop the same routines a second time, and too early.
  Plays(const Plays&) = delete;
  ~Plays() {
    for (const RoutineHandle& play : _plays) play->Stop();
  }

  void Start(Behaviour& host, Routine routine) {
    // An earlier one may have switched the host off.
    if (host.Owner().IsActiveInHierarchy()) _plays.push_back(host.StartRoutine(std::move(routine)));
    // The destructor and AllEnded use the handles without a test, so null ones must not stay.
    std::erase(_plays, nullptr);
  }
  // The routines are already running, so waiting for them in turn takes as long as the longest: 3
  // seconds for plays of 1 and 3.
  Routine AllEnded() const {
    for (const RoutineHandle& play : _plays) co_await play;
  }

 private:
  std::vector<RoutineHandle> _plays;
};

// Marks an item as playing and keeps its controls switched off, however the play ends.
class Playing {
 public:
  explicit Playing(TweenItem& item) : _item(item) {
    // A count and not a flag, because a play started by key alone does not ask whether the item is
    // busy, and so may overlap another.
    ++item.OnPlaying;
    const SceneObject* lead = item.Lead();
    if (!lead) return;
    _controls = {lead->GetComponent<Button>(), lead->GetComponent<Toggle>()};
    if (item.CloseScrollRect)
      lead->ForEachComponentInChildren<ScrollRect>(false, [&](ScrollRect& rect) { _controls.emplace_back(rect); });
    SetControls(false);
  }
  Playing(const Playing&) = delete;
  ~Playing() {
    SetControls(true);
    --_item.OnPlaying;
  }

 private:
  void SetControls(bool enabled) const {
    for (const Ref<Behaviour>& control : _controls) {
      // The lead may have no button or no toggle, and a control may go away during the play.
      if (control) control->SetEnabled(enabled);
    }
  }

  TweenItem& _item;
  std::vector<Ref<Behaviour>> _controls;
};

std::string PlaceOf(const TweenItem& item) { return fmt::format("tween item \"{}\"", item.Name); }

void SwitchFirst(const std::vector<Ref<RectTransform>>& targets, bool active) {
  if (!targets.empty() && targets.front()) targets.front()->Owner().SetActive(active);
}

}  // namespace

void TweenAction::Init(const Ref<Transform>& target) {
  TargetList.clear();
  if (target && ApplyAllChildren) {
    TargetList = target->Owner().GetComponentsInChildren<RectTransform>();
    std::erase_if(TargetList, [](const Ref<RectTransform>& rect) { return bool(rect->GetComponent<NoTween>()); });
  } else if (target.Identity()) {
    TargetList.push_back(target.As<RectTransform>());
  }

  KeyDictionary.clear();
  // The key "open|-close" gives open = false and close = true, so "close" plays backwards. Empty
  // words are skipped, and "open|-open" raises, since one word cannot mean both directions.
  for (const std::string& part : Split(Key, '|')) {
    const std::string_view word = Trim(part);
    const bool backwards = word.starts_with('-');
    if (!word.empty() && !KeyDictionary.emplace(word.substr(backwards), backwards).second) {
      throw FormatError(fmt::format("the key \"{}\" names \"{}\" twice", Key, word.substr(backwards)));
    }
  }
}

std::optional<bool> TweenAction::TryGetName(const std::string& name, bool playingState) const {
  // With a default state of off and the lead off, false != false plays forwards, and Play leaves
  // the object on. The next "switch" finds it on, false != true, and plays backwards to off.
  // Without SwitchTargetState the word is looked up like any other.
  if (name == "switch" && SwitchTargetState) return TargetDefaultState != playingState;
  const auto found = KeyDictionary.find(name);
  return found == KeyDictionary.end() ? std::nullopt : std::optional(found->second);
}

void TweenAction::Reset(const Ref<RectTransform>& rect, bool isBackwards, bool resetSwitch) const {
  // Play passes false here, because ItemPlay has just switched the first target on and the default
  // state might hide it again.
  if (SwitchTargetState && resetSwitch) SwitchFirst(TargetList, TargetDefaultState);
  // What a play that was cut off left running would otherwise fight the new start, and might outlast it.
  if (rect) EngineTweenTools::KillRunningOn(rect->Owner());
  Asset->Reset(rect, isBackwards);
}

Routine TweenAction::Play(Ref<RectTransform> rect, bool isBackwards) const {
  // Done before the delay, so the target waits at its starting value.
  Reset(rect, isBackwards, false);
  if (const float delay = isBackwards ? Delay2 : Delay1; delay > 0) co_await WaitForSeconds{delay};
  co_await Asset->EndPlay(rect, isBackwards);
  // The target may have gone during the waits, so it is tested again. With a default state of off,
  // a forward play gives false == false and switches it on.
  if (SwitchTargetState && rect) rect->Owner().SetActive(isBackwards == TargetDefaultState);
}

void TweenItem::Init() {
  for (TweenAction& action : ActionArray) At(PlaceOf(*this), [&] { action.Init(Target); });
}

void TweenItem::Check() const {
  const char* fault = ActionArray.empty() ? "it has no action" : nullptr;
  for (const TweenAction& action : ActionArray) {
    if (!action.Asset) fault = "an action has no asset";
    if (action.TargetList.empty()) fault = "an action has no target";
  }
  if (fault) throw FormatError(PlaceOf(*this) + ": " + fault);
}

SceneObject* TweenItem::Lead() const {
  // There must be at least one action. Check makes sure of that, so call this only on items that
  // have passed it.
  const std::vector<Ref<RectTransform>>& targets = ActionArray.front().TargetList;
  return !targets.empty() && targets.front() ? &targets.front()->Owner() : nullptr;
}

void TweenDoing::ResetTarget() {
  // If an Init raises, this stays false, and the next CheckedItems tries again in place of using
  // half-built lists.
  _hasTargets = false;
  for (TweenItem& item : _items) item.Init();
  _hasTargets = true;
}

// Without a name it takes all items. The pointers lead into _items and stay valid because its size
// never changes.
std::vector<TweenItem*> TweenDoing::CheckedItems(const Name& name) {
  // A window is reset before it is first switched on.
  if (!_hasTargets) ResetTarget();
  std::vector<TweenItem*> items;
  for (TweenItem& item : _items) {
    if (name && item.Name != *name) continue;
    item.Check();
    items.push_back(&item);
  }
  return items;
}

bool TweenDoing::ResetItems(const Name& name, const std::string& key) {
  if (!Owner().IsActiveSelf()) return false;
  for (const TweenItem* item : CheckedItems(name)) {
    // Read once before any action is reset, since a reset may switch the lead and would turn the
    // direction of "switch" for the actions after it.
    const bool playingState = item->Lead() && item->Lead()->IsActiveSelf();
    for (const TweenAction& action : item->ActionArray) {
      const std::optional<bool> backwards = action.TryGetName(key, playingState);
      if (!backwards) continue;
      // Loops over a copy, because switching or resetting objects may run code that calls
      // ResetTarget, which clears the list.
      for (const Ref<RectTransform>& target : std::vector(action.TargetList)) action.Reset(target, *backwards, true);
    }
  }
  return true;
}

RoutineHandle TweenDoing::Play(const std::string& name, const std::string& key) {
  // Only a play by name is refused while busy. The overload that takes just a key goes straight to
  // Start.
  const auto isBusy = [&](const TweenItem& item) { return item.Name == name && item.OnPlaying > 0; };
  return std::ranges::any_of(_items, isBusy) ? nullptr : Start(name, key);
}

RoutineHandle TweenDoing::Start(const Name& name, const std::string& key) {
  if (!Owner().IsActiveInHierarchy()) return nullptr;
  CheckedItems(name);  // so that the error reaches the caller
  return StartRoutine(PlayItems(this, name, key));
}

// The name and key are copies, as the coroutine may run on after the caller's strings are gone.
Routine TweenDoing::PlayItems(Ref<TweenDoing> self, Name name, std::string key) {
  if (!self || !self->Owner().IsActiveInHierarchy()) {
    co_await NextFrame();
    co_return;
  }
  TweenDoing& doing = *self;
  Plays plays;
  for (TweenItem* item : doing.CheckedItems(name)) plays.Start(doing, doing.ItemPlay(*item, key));
  co_await plays.AllEnded();
}

Routine TweenDoing::ItemPlay(TweenItem& item, std::string animName) {
  // Declared before `plays` and so destroyed after it: the action routines are stopped first, and
  // then the controls come back on.
  const Playing playing(item);
  // Must be read before SwitchFirst below turns the target on, or "switch" would find it on each
  // time.
  const bool playingState = item.Lead() && item.Lead()->IsActiveSelf();
  Plays plays;
  for (const TweenAction& action : item.ActionArray) {
    const std::optional<bool> backwards = action.TryGetName(animName, playingState);
    if (!backwards) continue;
    // The first target is on during the play, even when the play is to leave it off. Play sets the
    // final state at its end.
    SwitchFirst(action.TargetList, true);
    for (const Ref<RectTransform>& target : std::vector(action.TargetList))
      plays.Start(*this, action.Play(target, *backwards));
  }
  co_await plays.AllEnded();
}

}  // namespace quorlen
