/*
 * Shows an effect at each release point and recycles the objects through two lists. `Show` takes
 * an idle object or makes a new one and puts it in `play_list`; `Expire` moves it to `unplay_list`
 * when its time is up; `Trim` slowly destroys what stays idle. While `isActive` is false none of
 * these steps runs, so effects on screen stay there.
 */
#include "media/effects/click_effemt.h"

#include "assets/service/asset_helper.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "ui/widgets/change_ray_cast.h"

namespace quorlen {

void ClickEffemt::Created() {
  eff_root = SceneObject::Create("[CLICKROOT]", &GetTransform())->GetTransform();
  eff_root->SetAsFirstSibling();
  rect = RequireComponent<RectTransform>();
  asset = AssetHelper::LoadAsset<SceneObject>(path);
}

void ClickEffemt::Update() {
  if (!isActive) return;
  CheckTouch();
  Expire();
  Trim();
}

void ClickEffemt::CheckTouch() {
  const std::vector<Touch>& touches = Input::Touches();
  // The mouse is read only when there are no touches, so one release cannot show two effects in a
  // frame.
  if (touches.empty()) {
    if (Input::GetMouseButtonUp(0)) Show(Input::MousePosition());
  } else if (touches.back().phase == TouchPhase::Ended) {
    Show(touches.back().position);
  }
}

void ClickEffemt::Expire() {
  // The entry that moves into a removed one's place waits for the next frame.
  for (size_t index = 0; index < play_list.size(); ++index) {
    // A copy, because the erase below would leave a reference pointing at another entry.
    const ClickEffet shown = play_list[index];
    if (Time::RealSinceStartup() - shown.play_time <= upPlayTime) continue;
    play_list.erase(play_list.begin() + index);
    // An object destroyed elsewhere is dropped, not kept for reuse.
    if (!shown.go) continue;
    unplay_list.push_back(shown);
    shown.go->SetActive(false);
  }
}

void ClickEffemt::Trim() {
  // The timer advances only while something is idle. With `deleteTime` 10, three unused effects go
  // after roughly 10, 20 and 30 seconds.
  if (unplay_list.empty() || (timer += Time::UnscaledDelta()) <= deleteTime) return;
  timer = 0;
  if (const Ref<SceneObject>& oldest = unplay_list.front().go) oldest->Destroy();
  unplay_list.pop_front();
}

void ClickEffemt::Show(Vector2 screenPoint) {
  const Vector2 point = ChangeRayCast::ScreenToUIPosition(*rect, screenPoint);
  const Ref<SceneObject> effect = TakeEffect();
  if (!effect) return;
  play_list.push_back({effect, Time::RealSinceStartup()});
  effect->GetTransform().SetParent(eff_root.Get());
  // Set after the parent, since the position is local to `eff_root`.
  effect->GetTransform().SetLocalPosition({point, 0});
  effect->SetActive(true);
}

Ref<SceneObject> ClickEffemt::TakeEffect() {
  while (!unplay_list.empty()) {
    const Ref<SceneObject> idle = unplay_list.front().go;
    unplay_list.pop_front();
    if (idle) return idle;
  }
  // Tries again if the load in `Created` gave nothing.
  if (!asset) asset = AssetHelper::LoadAsset<SceneObject>(path);
  return asset ? SceneObject::Instantiate(*asset) : nullptr;
}

}  // namespace quorlen
