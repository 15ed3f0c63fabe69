#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// On a canvas: shows an effect wherever a finger, or the mouse's left button, is lifted.
class ClickEffemt : public Behaviour {
 public:
  static void Describe(Type<ClickEffemt>& type);

  bool isActive = true;

 private:
  struct ClickEffet {
    Ref<SceneObject> go;
    double play_time = 0;  // in real time
  };

  void Created() override;
  void Update() override;

  void CheckTouch();
  void Expire();
  void Trim();
  void Show(Vector2 screenPoint);
  Ref<SceneObject> TakeEffect();

  float timer = 0;
  int upPlayTime = 2;   // how many seconds an effect stays
  int deleteTime = 10;  // one idle effect is destroyed every so many seconds
  std::deque<ClickEffet> unplay_list;
  std::vector<ClickEffet> play_list;
  std::string path = "Assets/AssetsPackages/prefabs/effects/click_effect/ClickEffect.prefab";
  Ref<Transform> eff_root;
  Ref<RectTransform> rect;
  Ref<SceneObject> asset;
};

}  // namespace quorlen
