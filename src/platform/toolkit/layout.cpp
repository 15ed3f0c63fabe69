/*
 * Collects layouts that need work and runs their controllers. MarkDirty climbs to the topmost
 * rectangle of a chain of groups and queues it once; RebuildQueued drains the queue in rounds, and
 * RebuildNow arranges one such tree. `rebuilding` names the tree in progress and also stops
 * RebuildQueued from being entered again.
 */
#include "platform/toolkit/layout.h"

#include <algorithm>
#include <climits>

#include "platform/base/log.h"
#include "platform/base/threads.h"
#include "platform/toolkit/layout_groups.h"

namespace quorlen {
namespace {

// Layouts that keep changing one another go on in the next frame.
constexpr int kMaxRounds = 16;

std::vector<Ref<RectTransform>> queued, batch;
const RectTransform* rebuilding = nullptr;
int64_t rebuildCount = 0;

template <class T>
T* IfRunning(Component* component) {
  T* match = dynamic_cast<T*>(component);
  return match && dynamic_cast<Behaviour&>(*component).IsActiveAndEnabled() ? match : nullptr;
}

template <class T>
bool HasRunning(const Transform* transform) {
  return transform && std::ranges::any_of(transform->Owner().Components(), IfRunning<T>);
}

// A controller of its own size goes before a group, which needs that size.
void ForEachController(const Transform& transform, const auto& call) {
  for (const bool groups : {false, true}) {
    transform.Owner().ForEachComponent<Behaviour>([&](Behaviour& behaviour) {
      ILayoutController* controller = IfRunning<ILayoutController>(&behaviour);
      if (controller && (dynamic_cast<LayoutGroup*>(controller) != nullptr) == groups) call(*controller);
    });
  }
  // Goes down only through running groups, the same links that MarkDirty climbs, so both agree on
  // where a layout ends.
  if (!HasRunning<LayoutGroup>(&transform)) return;
  for (size_t i = 0; i < transform.Children().size(); ++i) ForEachController(*transform.Children()[i], call);
}

}  // namespace

LayoutSizes Layout::Measure(const RectTransform& rect, int axis) {
  constexpr float LayoutSizes::*kSizes[] = {&LayoutSizes::min, &LayoutSizes::preferred, &LayoutSizes::flexible};
  LayoutSizes result{0, 0, 0};
  int priorities[] = {INT_MIN, INT_MIN, INT_MIN};
  rect.Owner().ForEachComponent<Behaviour>([&](Behaviour& behaviour) {
    ILayoutElement* element = IfRunning<ILayoutElement>(&behaviour);
    if (!element) return;
    const LayoutSizes sizes = element->Measure(axis);
    const int priority = element->LayoutPriority();
    for (int i = 0; i < 3; ++i) {
      const float size = sizes.*kSizes[i];
      // The three sizes are settled separately, so one element can decide `preferred` and leave
      // `min` to another. A preferred 50 at priority 1 beats 80 at priority 0; at equal priority
      // the larger wins. Negative values and NaN are passed over.
      if (!(size >= 0) || priority < priorities[i]) continue;
      result.*kSizes[i] = priority > priorities[i] ? size : std::max(size, result.*kSizes[i]);
      priorities[i] = priority;
    }
  });
  result.preferred = std::max(result.min, result.preferred);
  return result;
}

void Layout::MarkDirty(RectTransform& rect) {
  RectTransform* top = &rect;
  while (HasRunning<LayoutGroup>(top->Parent())) top = RectTransform::Of(top->Parent());
  // Changes that a layout makes to its own tree end at `rebuilding` and are dropped; otherwise
  // arranging would queue itself again.
  if (top == rebuilding || top->_layoutQueued || !HasRunning<ILayoutController>(top)) return;
  top->_layoutQueued = true;
  queued.emplace_back(top);
}

void Layout::RebuildQueued() {
  if (rebuilding) return;
  for (int round = 0; round < kMaxRounds && !queued.empty(); ++round) {
    // Layouts dirtied while this batch runs collect in the emptied `queued` for the next round.
    // The flag is cleared before each rebuild so that a rectangle can be queued again.
    batch.swap(queued);
    for (const Ref<RectTransform>& rect : batch) {
      if (!rect) continue;
      rect->_layoutQueued = false;
      RebuildNow(*rect);
    }
    batch.clear();
  }
}

void Layout::RebuildNow(RectTransform& rect) {
  RequireStackRoom();
  ++rebuildCount;
  // Rebuilds can nest, so the outer tree is remembered and restored afterwards, even when a
  // controller raises an error.
  const RectTransform* outer = std::exchange(rebuilding, &rect);
  LogErrors([&] {
    for (int axis = 0; axis < 2; ++axis) ForEachController(rect, [&](ILayoutController& c) { c.Arrange(axis); });
    ForEachController(rect, [](ILayoutController& controller) { controller.Arranged(); });
  });
  rebuilding = outer;
}

bool Layout::IsRebuilding() { return rebuilding != nullptr; }

int64_t Layout::RebuildCount() { return rebuildCount; }

}  // namespace quorlen
