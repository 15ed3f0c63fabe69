#pragma once

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/toolkit/event_system.h"
#include "platform/toolkit/image.h"
#include "platform/tween/tween.h"

namespace quorlen {

// Marks a building of the main city.
class HomeItem : public Behaviour {
 public:
  std::string FormName;  // of its window
};

// Runs the main city from a UI panel, whose pointer events the scripts pass on. The scene must hold "Main Camera", with
// a camera and a skybox, and the buildings in "Main City/zhucheng/bulidings".
class HomeInput : public Behaviour {
 public:
  using FormCallback = Callback<void(const std::string& name)>;
  // `position` is from the panel's bottom left, or `kHiddenTag`.
  using TagCallback = Callback<void(const std::string& name, Vector3 position)>;
  static constexpr Vector3 kHiddenTag{-200};

  // `checkForm` is told of a tapped building, `showForm` of the end of `OpenForm`'s flight, and `formNameSet` of each
  // building's name tag every frame. `rawimg` holds the raw image that shows a still picture while the city is hidden.
  void Init(FormCallback checkForm, FormCallback showForm, TagCallback formNameSet, Transform& rawimg);
  void SetCityActive(bool state);
  // Flies to the building of that window, with the event system off on the way; and home again.
  void OpenForm(const std::string& name);
  void CloseForm();

  void onMouseDragStart(const PointerEventData*) { on_drap = true; }
  void onMouseDrag(const PointerEventData& eventData);
  void onMouseDragEnd(const PointerEventData*) { on_drap = false; }
  // Without event data, it is the mouse that points.
  void onPointerClick(const PointerEventData* eventData);
  bool CanPointClickCheck() const { return !on_drap && can_input; }

  std::vector<Ref<Material>> sky_mat_array;
  float sky_rot_speed = 1;  // degrees a second
  Vector3 origin_pos{-9, 9, 52};
  Vector3 def_look_pos{0, 0, -65};
  Vector2 move_range_x{-15, 15}, move_range_z{25, 52};
  Ease ease_move_type = Ease::InOutSine, ease_rot_type = Ease::InOutSine;
  float move_focus_time = 1, rot_focus_time = 0.8f;
  Vector2 look_degree{0, 22};  // toward a building: from the side and from above
  float look_distance = 1;     // in building sizes
  float drag_move_speed = 2;
  float drag_speed_ratio = 5;  // pixels a world unit

 private:
  struct Building {
    std::string form;
    Ref<BoxCollider> collider;
  };

  void Created() override;
  void Update() override;
  void Destroyed() override;

  void FindBuildings(Transform& parent);
  void FollowDrag();
  void TurnSky();
  void PlaceTags();
  void Freeze();
  // Gives the move.
  Tween& Fly(Vector3 to, Vector3 lookAt, float moveSeconds, float turnSeconds);
  void ResumeEvents();

  bool is_actived = false;
  int sky_now_index = 0;
  bool can_input = true;
  bool on_drap = false;
  Vector3 camera_new_pos{0};
  Ref<Camera> main_camera;
  Ref<Skybox> skybox;
  Ref<SceneObject> go_main_city;
  std::vector<Building> dir_form;
  Ref<RawImage> rawImg;
  Ref<RenderTexture> _stillPicture;
  Ref<EventSystem> es;
  FormCallback checkForm, showForm;
  TagCallback formNameSet;
  Subscription _vmEnd;
};

}  // namespace quorlen
