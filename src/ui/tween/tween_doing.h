#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/ui_handlers.h"
#include "ui/tween/tween_assets.h"

namespace quorlen {

// Leaves its object, but not that object's children, out of an action on all children.
class NoTween final : public Behaviour {};

// One tween asset, and the key words that play it.
struct TweenAction {
  void Init(const Ref<Transform>& target);
  // Whether that word plays it backwards; none when it does not play it.
  std::optional<bool> TryGetName(const std::string& name, bool playingState) const;
  void Reset(const Ref<RectTransform>& rect, bool isBackwards, bool resetSwitch) const;
  Routine Play(Ref<RectTransform> rect, bool isBackwards) const;

  std::string Key;               // words separated by "|"; one with a leading "-" plays backwards
  float Delay1 = 0, Delay2 = 0;  // seconds before a forward play, and before a backward one
  Ref<TweenAminAsset> Asset;
  bool ApplyAllChildren = false;
  // A forward play leaves the target's object switched away from `TargetDefaultState`, and a backward one at it. The
  // word "switch" then plays whichever changes the object's state.
  bool SwitchTargetState = false;
  bool TargetDefaultState = false;

  std::map<std::string, bool> KeyDictionary;
  std::vector<Ref<RectTransform>> TargetList;
};

// The actions on one target. Its button or toggle is switched off while it plays.
struct TweenItem {
  void Init();
  // Raises unless it has actions, and each of those an asset and a target.
  void Check() const;
  // The first target of its first action. Null when that is gone.
  SceneObject* Lead() const;

  std::string Name;
  Ref<Transform> Target;
  bool CloseScrollRect = false;  // switch off the scroll rects below it too
  std::vector<TweenAction> ActionArray;

  int OnPlaying = 0;  // how many of its plays are running
};

// A window's animations. It plays "open" when the window is shown and "close" when it is hidden. While its object is
// switched off it neither plays nor resets. A play that is stopped, or cut off with the object, switches its controls
// back on at once, and its tweens run on to their ends unless a new start on the same target ends them.
class TweenDoing final : public Behaviour, public IUIElementShowHandler, public IUIElementHideHandler {
 public:
  static void Describe(Type<TweenDoing>& type);

  // The items of that name, or all. Null when nothing starts, as while an item of that name is playing.
  RoutineHandle Play(const std::string& name, const std::string& key);
  RoutineHandle Play(const std::string& key) { return Start(std::nullopt, key); }
  // Puts the same items where their plays start. False when its object is switched off.
  bool ResetState(const std::string& name, const std::string& key) { return ResetItems(name, key); }
  bool ResetState(const std::string& key) { return ResetItems(std::nullopt, key); }
  void ResetOpen() { ResetState("open"); }
  void ResetClose() { ResetState("close"); }
  // Finds the targets again, after the hierarchy has changed.
  void ResetTarget();

  // Not started.
  Routine PlayOpen() { return PlayItems(this, std::nullopt, "open"); }
  Routine PlayClose() { return PlayItems(this, std::nullopt, "close"); }

  void OnStartShow(UIElement&) override { ResetOpen(); }
  Routine OnShowing(UIElement&) override { return PlayOpen(); }
  void OnStartHide(UIElement&) override { ResetClose(); }
  Routine OnHideing(UIElement&) override { return PlayClose(); }

 private:
  using Name = std::optional<std::string>;

  void Created() override { ResetTarget(); }
  std::vector<TweenItem*> CheckedItems(const Name& name);
  bool ResetItems(const Name& name, const std::string& key);
  RoutineHandle Start(const Name& name, const std::string& key);
  static Routine PlayItems(Ref<TweenDoing> self, Name name, std::string key);
  Routine ItemPlay(TweenItem& item, std::string animName);

  // Its size and that of each item's actions never change, so routines may refer into it.
  std::vector<TweenItem> _items;
  bool _hasTargets = false;
};

}  // namespace quorlen
