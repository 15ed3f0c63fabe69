/*
 * Answers hit tests at screen points and converts positions into UI space, with static functions
 * that keep no state of their own. Tests against one canvas go through Hits and its raycaster, the
 * others ask the event system. WorldToUIPosition first projects with the main camera and then
 * shares ScreenToUIPosition.
 */
#include "ui/widgets/change_ray_cast.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "ui/framework/ui_service.h"

namespace quorlen {
namespace {

PointerEventData PointerAt(Vector2 point) {
  PointerEventData data;
  data.position = data.pressPosition = point;
  return data;
}

std::vector<RaycastResult> Hits(GraphicRaycaster& raycaster, Vector2 point) {
  std::vector<RaycastResult> hits;
  raycaster.Raycast(PointerAt(point), hits);
  return hits;
}

}  // namespace

bool ChangeRayCast::MousePosOnUi() { return UIHelper::UIEventSystem()->IsPointerOverGameObject(); }

bool ChangeRayCast::CheckGuiRaycastObjects(const Transform& canvas, const EventSystem*) {
  return !Hits(*canvas.GetComponent<GraphicRaycaster>(), Input::MousePosition()).empty();
}

bool ChangeRayCast::TransformInList(GraphicRaycaster& raycaster, Vector2 pos, const Transform* trans) {
  return std::ranges::any_of(Hits(raycaster, pos),
                             [&](const RaycastResult& hit) { return &hit.gameObject->GetTransform() == trans; });
}

// Only the front hit counts, so a transform that something else covers gives false even though it
// lies under the point.
bool ChangeRayCast::TransformsInList(Vector2 pos, const Transform* trans) {
  if (!EventSystem::Current()) return false;
  const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(PointerAt(pos));
  for (const Transform* at = hits.empty() ? nullptr : &hits.front().gameObject->GetTransform(); at; at = at->Parent()) {
    if (at == trans) return true;
    // Tested after the comparison, so the object that carries the raycaster can still match, but
    // nothing above it can.
    if (at->GetComponent<GraphicRaycaster>()) break;
  }
  return false;
}

Ref<Transform> ChangeRayCast::GetTransformInGrid(GraphicRaycaster& raycaster, Vector2 pos, std::string_view name) {
  for (const RaycastResult& hit : Hits(raycaster, pos)) {
    // A substring is enough: "Cell1" also finds "Cell12", and the earlier hit wins.
    if (hit.gameObject->Name().find(name) != std::string::npos) return hit.gameObject->GetTransform();
  }
  return nullptr;
}

Vector2 ChangeRayCast::WorldToUIPosition(Vector3 worldPosition) {
  const Ref<Camera> camera = Camera::Main();
  // Zero is also a real position, so the result alone does not reveal a failure.
  if (!camera) return Vector2(0);
  return ScreenToUIPosition(UIHelper::MainCanvas()->GetRectTransform(), camera->WorldToScreenPoint(worldPosition));
}

Vector2 ChangeRayCast::ScreenToUIPosition(const RectTransform& transform, Vector2 screenPos) {
  return transform.ScreenToLocal(screenPos, UIHelper::UICamera().Get()).value_or(Vector2(0));
}

}  // namespace quorlen
