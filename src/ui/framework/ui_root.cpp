/*
 * Builds the layers of the window tree and unloads windows that stay closed. A closed entity waits
 * in `_closeEntitys` until ToLayer takes it out again or the sweep moves it to `_expired`, which
 * DestroyExpired empties a frame later. Created starts the sweep when the layers are there.
 */
#include "ui/framework/ui_root.h"

#include <fmt/core.h>

#include <algorithm>

namespace quorlen {
namespace {

constexpr int kOrdersPerLayer = 200;
// A layer has room for 200 / 10 = 20 windows. Place 3 in the third layer gets 400 + 30 = 430;
// place 20 in one layer would get the same order as place 0 in the next.
constexpr int kOrdersPerWindow = 10;
// A window that is opened this much is worth keeping.
constexpr int kKeptScore = 100;
constexpr size_t kDestroyedPerFrame = 3;

}  // namespace

void UILayer::ResetSrtingOrder() {
  for (int place = 0; place < GetTransform().ChildCount(); ++place) {
    const Ref<UIEntity> entity = GetTransform().GetChild(place).GetComponent<UIEntity>();
    if (entity && entity->Form()) entity->Form()->SetSortingOrder(ToInt(SortingOrder + 1.0 * kOrdersPerWindow * place));
  }
}

void UIRoot::Created() {
  _uiCamera = GetComponent<Camera>();
  _mainCanvas = Owner().GetComponentInChildren<Canvas>();
  _uiEventSystem = Owner().GetComponentInChildren<EventSystem>();
  if (!_settings || !_mainCanvas) {
    throw MissingArgumentError(
        fmt::format("the UI root \"{}\" needs its settings, and a canvas on or below it", Name()));
  }
  Owner().KeepAcrossScenes();
  for (const std::string& name : _settings->UILayerNames()) AddLayer(name);
  UpdateChildren();
  StartRoutine(Sweep());
}

void UIRoot::AddLayer(const std::string& name) {
  const Ref<SceneObject> object = SceneObject::Create(name, &_mainCanvas->GetTransform());
  object->SetLayer(_mainCanvas->Owner().Layer());
  object->AddComponent<RectTransform>()->Stretch();
  const Ref<UILayer> layer = object->AddComponent<UILayer>();
  layer->SortingOrder = kOrdersPerLayer * static_cast<int>(_layers.size());
  AddElement(*layer);
  _layers.push_back(layer);
}

UILayer& UIRoot::GetUILayer(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) {
    throw OutOfRangeError(fmt::format("there are {} layers, so no layer {}", _layers.size(), layer));
  }
  return *_layers[layer];
}

void UIRoot::ToLayer(UIEntity* entity) {
  if (!entity) return;
  // Removes every entry, as CloseEntity does not check whether the entity is queued already.
  std::erase(_closeEntitys, Ref(entity));
  entity->GetTransform().SetParent(&GetUILayer(entity->FormInfo()->Layer()).GetTransform(), false);
}

void UIRoot::CloseEntity(UIEntity* entity) {
  if (entity && !entity->FormInfo()->DontDestroy() && entity->UnloadScore() < kKeptScore)
    _closeEntitys.emplace_back(entity);
}

Routine UIRoot::Sweep() {
  const WaitForSeconds cycle{_settings->UnLoadCheckCycle()};
  while (true) {
    // The queue may shrink while the pass is paused.
    for (size_t left = _closeEntitys.size(); left > 0; left = std::min(left - 1, _closeEntitys.size())) {
      // Walking from the back, an erase does not move the entries still to be visited. If the
      // entry at `left` 5 leads to a pause and only two remain after it, min(4, 2) goes on with
      // the second.
      const auto entry = _closeEntitys.begin() + static_cast<ptrdiff_t>(left - 1);
      if (!*entry || (*entry)->HandleUnload()) {
        _expired.push_back(*entry);
        _closeEntitys.erase(entry);
      }
      if (_expired.size() >= kDestroyedPerFrame) co_await DestroyExpired();
    }
    // The rest is not awaited, so the cycle's wait starts now. Seven expired windows go in groups
    // of 3, 3 and 1.
    if (!_expired.empty()) StartRoutine(DestroyExpired());
    co_await cycle;
  }
}

Routine UIRoot::DestroyExpired() {
  co_await NextFrame();
  // The list is emptied before the loop, so an entry added while forms are being destroyed waits
  // for the next call.
  for (const Ref<UIEntity>& entity : std::exchange(_expired, {})) {
    if (entity) LogErrors([&] { UIFormExtension::DestroyEntity(dynamic_cast<UIForm*>(entity->Form().get())); });
  }
}

}  // namespace quorlen
