/*
 * Moves the main city's camera, turns its sky, places the name tags and turns taps into calls back
 * to the scripts. `Created` finds the scene's objects, `Init` adds the callbacks and the still
 * picture, and `Update` does nothing until `SetCityActive(true)`. The camera has two drivers:
 * `FollowDrag` glides toward `camera_new_pos` while `can_input` is set, and the tweens of `Fly`
 * move it while it is not. `OpenForm` clears that flag, and `CloseForm`'s flight sets it again on
 * arrival.
 */
#include "scene/world/home_input.h"

#include <algorithm>

#include "lua/host/lua_service.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/render/screen.h"
#include "platform/tween/tweens.h"

namespace quorlen {
namespace {

constexpr const char* kRotation = "_Rotation";
constexpr float kTapReach = 300, kHomeSeconds = 1;

template <class T>
Ref<T> Required(Ref<T> found, std::string_view what) {
  if (!found) throw KeyNotFoundError(fmt::format("the main city lacks {}", what));
  return found;
}

}  // namespace

void HomeInput::Created() {
  const Ref<SceneObject> eye = Required(SceneObject::Find("Main Camera"), "\"Main Camera\"");
  main_camera = Required(eye->GetComponent<Camera>(), "a camera on \"Main Camera\"");
  skybox = eye->GetComponent<Skybox>();
  Transform& root = Required(SceneObject::Find("Main City"), "\"Main City\"")->GetTransform();
  go_main_city = Required<Transform>(root.Find("zhucheng"), "\"zhucheng\"")->Owner();
  FindBuildings(*Required<Transform>(root.Find("zhucheng/bulidings"), "\"bulidings\""));
  eye->GetTransform().SetPosition(origin_pos);
  eye->GetTransform().LookAt(def_look_pos);
}

void HomeInput::FindBuildings(Transform& parent) {
  for (const Transform* child : parent.Children()) {
    const std::string& form = Required(child->GetComponent<HomeItem>(), "a HomeItem on " + child->Name())->FormName;
    // `OpenForm` looks a building up by window name alone, so a name may occur only once.
    if (std::ranges::count(dir_form, form, &Building::form) > 0) {
      throw FormatError(fmt::format("two buildings have the window \"{}\"", form));
    }
    dir_form.push_back({form, Required(child->GetComponent<BoxCollider>(), "a collider on " + child->Name())});
  }
}

void HomeInput::Destroyed() {
  // A flight may still be on, and its callbacks do nothing once this object is gone, so the event
  // system is switched back on here.
  ResumeEvents();
  // The materials are shared with later visits.
  for (const Ref<Material>& sky : sky_mat_array) {
    if (sky) sky->SetFloat(kRotation, 0);
  }
  if (_stillPicture) _stillPicture->Destroy();
}

void HomeInput::Init(FormCallback checkForm, FormCallback showForm, TagCallback formNameSet, Transform& rawimg) {
  rawImg = Required(rawimg.GetComponent<RawImage>(), "a raw image on " + rawimg.Name());
  this->checkForm = std::move(checkForm);
  this->showForm = std::move(showForm);
  this->formNameSet = std::move(formNameSet);
  // From then on the callbacks are empty, which each place that calls one tests first, so none is
  // called after the script VM has gone.
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] {
    this->checkForm = this->showForm = nullptr;
    this->formNameSet = nullptr;
  });
  if (_stillPicture) _stillPicture->Destroy();
  _stillPicture = Asset::Create<RenderTexture>(Screen::Width(), Screen::Height(), 16);
  rawImg->SetTexture(_stillPicture);
}

void HomeInput::SetCityActive(bool state) {
  if (state == is_actived) return;
  const Ref<Camera> camera = Required(main_camera, "its camera");
  is_actived = can_input = state;
  if (state) {
    camera->targetTexture = nullptr;
    camera_new_pos = origin_pos;
  } else {
    // The picture has to be taken before the lines below remove the sky, switch the camera off and
    // hide the city.
    Freeze();
  }
  const bool hasSky = sky_now_index >= 0 && sky_now_index < std::ssize(sky_mat_array);
  if (skybox) skybox->material = state && hasSky ? sky_mat_array[sky_now_index] : nullptr;
  camera->SetEnabled(state);
  if (go_main_city) go_main_city->SetActive(state);
  if (rawImg) rawImg->Owner().SetActive(!state);
}

void HomeInput::Freeze() {
  if (!rawImg || !_stillPicture) return;
  main_camera->targetTexture = _stillPicture;
  main_camera->Render();
  rawImg->SetTexture(_stillPicture);
}

void HomeInput::Update() {
  if (!is_actived || !main_camera) return;
  if (can_input) FollowDrag();
  TurnSky();
  PlaceTags();
}

void HomeInput::FollowDrag() {
  Transform& eye = main_camera->GetTransform();
  // Covers a share of the remaining way: at speed 2 and 0.02 s a frame, 4% of it, so the glide
  // slows toward its end. The clamp below keeps x in -15..15 and z in 25..52 by default, however
  // far a drag goes.
  const Vector3 next = Lerp(eye.Position(), camera_new_pos, drag_move_speed * Time::UnscaledDelta());
  eye.SetPosition(
      {Clamp(next.x, move_range_x[0], move_range_x[1]), origin_pos.y, Clamp(next.z, move_range_z[0], move_range_z[1])});
  eye.LookAt(def_look_pos);
}

void HomeInput::TurnSky() {
  if (!skybox || !skybox->material) return;
  const float rotation = skybox->material->GetFloat(kRotation) + sky_rot_speed * Time::UnscaledDelta();
  skybox->material->SetFloat(kRotation, rotation > 360 ? 0 : rotation);
}

void HomeInput::PlaceTags() {
  const RectTransform* panel = RectTransform::Of(&GetTransform());
  const Vector2 size = panel ? panel->GetRect().Size() : Screen::Size();
  // The list never changes, but a callback may end anything else.
  for (const auto& [form, collider] : dir_form) {
    if (!formNameSet || !main_camera || IsDying()) return;
    Vector3 tag = kHiddenTag;
    // Relies on a view toward smaller z, as from `origin_pos` to `def_look_pos`: a building with a
    // larger z is behind the camera and keeps the hidden tag.
    if (collider && main_camera->GetTransform().Position().z > collider->GetBounds().center.z) {
      // Screen pixels become panel units: x 960 on a screen 1920 wide is 640 on a panel 1280 wide.
      const Vector2 point =
          Vector2(main_camera->WorldToScreenPoint(collider->GetBounds().center)) * size / Screen::Size();
      if (point.x >= 0 && point.x <= size.x && point.y >= 0 && point.y <= size.y) tag = {point, 0};
    }
    formNameSet(form, tag);
  }
}

void HomeInput::onMouseDrag(const PointerEventData& eventData) {
  // The window outlives the scene, and its camera with it.
  if (!main_camera) return;
  const Vector2 step = eventData.delta / drag_speed_ratio;
  camera_new_pos = main_camera->GetTransform().Position() + Vector3(step.x, origin_pos.y, step.y);
}

void HomeInput::onPointerClick(const PointerEventData* eventData) {
  if (!CanPointClickCheck() || !main_camera) return;
  const Ray ray = main_camera->ScreenPointToRay(eventData ? eventData->position : Input::MousePosition());
  const std::optional<RaycastHit> hit = Physics::Raycast(ray, kTapReach);
  const Ref<HomeItem> item = hit ? hit->collider->GetComponent<HomeItem>() : nullptr;
  if (item && checkForm) checkForm(item->FormName);
}

void HomeInput::OpenForm(const std::string& name) {
  const auto building = std::ranges::find(dir_form, name, &Building::form);
  if (!can_input || building == dir_form.end()) return;
  const auto [center, size] = building->collider->GetBounds();
  const Vector2 angle = glm::radians(look_degree);
  // A unit vector: the default degrees (0, 22) give about (0, 0.37, 0.93), up and toward larger z.
  // With a `look_distance` of 1, a building 3 high and 4 deep is viewed from hypot(3, 4) = 5
  // units.
  const Vector3 outward(std::sin(angle.x), std::cos(angle.x) * std::sin(angle.y),
                        std::cos(angle.x) * std::cos(angle.y));
  Tween& move =
      Fly(center + outward * std::hypot(size.y, size.z) * look_distance, center, move_focus_time, rot_focus_time);
  can_input = false;

  // However the flight ends, the UI must come back to life.
  move.WhenDone([self = Ref(this)] {
    if (self) self->ResumeEvents();
  });
  // Only a completed flight opens the window; one that `CloseForm` cuts short through `Fly` does
  // not.
  move.OnComplete([self = Ref(this), name] {
    if (self && self->showForm) self->showForm(name);
  });
  es = EventSystem::Current();
  if (es) es->SetEnabled(false);
}

void HomeInput::CloseForm() {
  if (can_input) return;
  camera_new_pos = origin_pos;
  Fly(origin_pos, def_look_pos, kHomeSeconds, kHomeSeconds).OnComplete([self = Ref(this)] {
    if (self) self->can_input = true;
  });
}

// Kills the earlier flight first, or both would drive the camera. The rotation is the one that
// faces `lookAt` from the destination, so it fits once the move has arrived. Callers hang their
// callbacks on the move; by default the turn to a building ends sooner, after 0.8 s against 1 s.
Tween& HomeInput::Fly(Vector3 to, Vector3 lookAt, float moveSeconds, float turnSeconds) {
  Transform& eye = main_camera->GetTransform();
  Tweens::Kill(eye);
  Tweens::Rotate(eye, LookRotation(lookAt - to), turnSeconds).SetEase(ease_rot_type);
  return Tweens::Move(eye, to, moveSeconds).SetEase(ease_move_type);
}

void HomeInput::ResumeEvents() {
  // The exchange empties `es`, so a second call, from a flight's end or from `Destroyed`, does
  // nothing.
  if (const Ref<EventSystem> events = std::exchange(es, nullptr)) events->SetEnabled(true);
}

}  // namespace quorlen
