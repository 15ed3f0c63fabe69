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
  _camera = Required(eye->GetComponent<Camera>(), "a camera on \"Main Camera\"");
  _skybox = eye->GetComponent<Skybox>();
  Transform& root = Required(SceneObject::Find("Main City"), "\"Main City\"")->GetTransform();
  _city = Required<Transform>(root.Find("zhucheng"), "\"zhucheng\"")->Owner();
  FindBuildings(*Required<Transform>(root.Find("zhucheng/bulidings"), "\"bulidings\""));
  eye->GetTransform().SetPosition(origin_pos);
  eye->GetTransform().LookAt(def_look_pos);
}

void HomeInput::FindBuildings(Transform& parent) {
  for (const Transform* child : parent.Children()) {
    const std::string& form = Required(child->GetComponent<HomeItem>(), "a HomeItem on " + child->Name())->FormName;
    if (std::ranges::count(_buildings, form, &Building::form) > 0) {
      throw FormatError(fmt::format("two buildings have the window \"{}\"", form));
    }
    _buildings.push_back({form, Required(child->GetComponent<BoxCollider>(), "a collider on " + child->Name())});
  }
}

void HomeInput::Destroyed() {
  ResumeEvents();
  // The materials are shared with later visits.
  for (const Ref<Material>& sky : sky_mat_array) {
    if (sky) sky->SetFloat(kRotation, 0);
  }
  if (_stillPicture) _stillPicture->Destroy();
}

void HomeInput::Init(FormCallback checkForm, FormCallback showForm, TagCallback formNameSet, Transform& rawimg) {
  _stillImage = Required(rawimg.GetComponent<RawImage>(), "a raw image on " + rawimg.Name());
  _checkForm = std::move(checkForm);
  _showForm = std::move(showForm);
  _formNameSet = std::move(formNameSet);
  _vmEnd = LuaService::OnUninitBefore.Subscribe([this] {
    _checkForm = _showForm = nullptr;
    _formNameSet = nullptr;
  });
  if (_stillPicture) _stillPicture->Destroy();
  _stillPicture = Asset::Create<RenderTexture>(Screen::Width(), Screen::Height(), 16);
  _stillImage->SetTexture(_stillPicture);
}

void HomeInput::SetCityActive(bool state) {
  if (state == _isActive) return;
  const Ref<Camera> camera = Required(_camera, "its camera");
  _isActive = _canInput = state;
  if (state) {
    camera->targetTexture = nullptr;
    _dragTarget = origin_pos;
  } else {
    Freeze();
  }
  if (_skybox) _skybox->material = state && !sky_mat_array.empty() ? sky_mat_array.front() : nullptr;
  camera->SetEnabled(state);
  if (_city) _city->SetActive(state);
  if (_stillImage) _stillImage->Owner().SetActive(!state);
}

void HomeInput::Freeze() {
  if (!_stillImage || !_stillPicture) return;
  _camera->targetTexture = _stillPicture;
  _camera->Render();
  _stillImage->SetTexture(_stillPicture);
}

void HomeInput::Update() {
  if (!_isActive || !_camera) return;
  if (_canInput) FollowDrag();
  TurnSky();
  PlaceTags();
}

void HomeInput::FollowDrag() {
  Transform& eye = _camera->GetTransform();
  const Vector3 next = Lerp(eye.Position(), _dragTarget, drag_move_speed * Time::UnscaledDelta());
  eye.SetPosition(
      {Clamp(next.x, move_range_x[0], move_range_x[1]), origin_pos.y, Clamp(next.z, move_range_z[0], move_range_z[1])});
  eye.LookAt(def_look_pos);
}

void HomeInput::TurnSky() {
  if (!_skybox || !_skybox->material) return;
  const float rotation = _skybox->material->GetFloat(kRotation) + sky_rot_speed * Time::UnscaledDelta();
  _skybox->material->SetFloat(kRotation, rotation > 360 ? 0 : rotation);
}

void HomeInput::PlaceTags() {
  const RectTransform* panel = RectTransform::Of(&GetTransform());
  const Vector2 size = panel ? panel->GetRect().Size() : Screen::Size();
  // The list never changes, but a callback may end anything else.
  for (const auto& [form, collider] : _buildings) {
    if (!_formNameSet || !_camera || IsDying()) return;
    Vector3 tag = kHiddenTag;
    if (collider && _camera->GetTransform().Position().z > collider->GetBounds().center.z) {
      const Vector2 point = Vector2(_camera->WorldToScreenPoint(collider->GetBounds().center)) * size / Screen::Size();
      if (point.x >= 0 && point.x <= size.x && point.y >= 0 && point.y <= size.y) tag = {point, 0};
    }
    _formNameSet(form, tag);
  }
}

void HomeInput::onMouseDrag(const PointerEventData& eventData) {
  const Vector2 step = eventData.delta / drag_speed_ratio;
  _dragTarget = _camera->GetTransform().Position() + Vector3(step.x, origin_pos.y, step.y);
}

void HomeInput::onPointerClick(const PointerEventData* eventData) {
  if (!CanPointClickCheck()) return;
  const Ray ray = _camera->ScreenPointToRay(eventData ? eventData->position : Input::MousePosition());
  const std::optional<RaycastHit> hit = Physics::Raycast(ray, kTapReach);
  const Ref<HomeItem> item = hit ? hit->collider->GetComponent<HomeItem>() : nullptr;
  if (item && _checkForm) _checkForm(item->FormName);
}

void HomeInput::OpenForm(const std::string& name) {
  const auto building = std::ranges::find(_buildings, name, &Building::form);
  if (!_canInput || building == _buildings.end()) return;
  const auto [center, size] = building->collider->GetBounds();
  const Vector2 angle = glm::radians(look_degree);
  const Vector3 outward(std::sin(angle.x), std::cos(angle.x) * std::sin(angle.y),
                        std::cos(angle.x) * std::cos(angle.y));
  Tween& move =
      Fly(center + outward * std::hypot(size.y, size.z) * look_distance, center, move_focus_time, rot_focus_time);
  _canInput = false;

  // However the flight ends, the UI must come back to life.
  move.WhenDone([self = Ref(this)] {
    if (self) self->ResumeEvents();
  });
  move.OnComplete([self = Ref(this), name] {
    if (self && self->_showForm) self->_showForm(name);
  });
  _pausedEvents = EventSystem::Current();
  if (_pausedEvents) _pausedEvents->SetEnabled(false);
}

void HomeInput::CloseForm() {
  if (_canInput) return;
  _dragTarget = origin_pos;
  Fly(origin_pos, def_look_pos, kHomeSeconds, kHomeSeconds).OnComplete([self = Ref(this)] {
    if (self) self->_canInput = true;
  });
}

Tween& HomeInput::Fly(Vector3 to, Vector3 lookAt, float moveSeconds, float turnSeconds) {
  Transform& eye = _camera->GetTransform();
  Tweens::Kill(eye);
  Tweens::Rotate(eye, LookRotation(lookAt - to), turnSeconds).SetEase(ease_rot_type);
  return Tweens::Move(eye, to, moveSeconds).SetEase(ease_move_type);
}

void HomeInput::ResumeEvents() {
  if (const Ref<EventSystem> events = std::exchange(_pausedEvents, nullptr)) events->SetEnabled(true);
}

}  // namespace quorlen
