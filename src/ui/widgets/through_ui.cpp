#include "ui/widgets/through_ui.h"

#include <algorithm>

#include "platform/toolkit/event_system.h"

namespace quorlen {

bool ThroughUI::Execute(const Ref<SceneObject>& self, UIEventKind kind, PointerEventData& data) {
  if (!self) return false;
  data.Reset();
  return UIEvents::ExecuteHierarchy(self.Get(), kind, data).Identity() != nullptr;
}

void ThroughUI::PassOn(UIEventKind kind, BaseEventData& data) {
  const auto* pointer = dynamic_cast<PointerEventData*>(&data);
  // What lies beneath may be a child of this object, from which the event climbs back here.
  if (!pointer || !EventSystem::Current() || _passing) return;
  const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll(*pointer);
  const auto own = std::ranges::find(hits, Ref(Owner()), &RaycastResult::gameObject);
  if (hits.end() - own < 2) return;
  _passing = true;
  LogErrors([&] { UIEvents::ExecuteHierarchy(own[1].gameObject.Get(), kind, data); });
  _passing = false;
}

}  // namespace quorlen
