/*
 * Swaps the current scene for another. The new objects are built first, then the old top-level
 * ones that are not kept are destroyed, and only then are the new ones activated, so a scene that
 * cannot be found or built leaves the current one in place.
 */
#include "platform/engine/scenes.h"

#include <fmt/core.h>

#include "platform/base/threads.h"
#include "platform/engine/scene_builder.h"

namespace quorlen {
namespace {

std::string currentName;
AssetSource* content = nullptr;
bool loading = false;

const AssetFormat kFormat(".scene", [](std::string bytes, AssetSource& source) -> Ref<Object> {
  return Asset::Create<SceneAsset>(Json::Parse(bytes), source);
});

}  // namespace

void Scenes::DestroyUnkept(SceneObject& object) {
  if (object._kept) return;
  object.ForEachComponentInChildren<Transform>(true, [&](Transform& part) {
    // A kept object below an unkept one moves to the top level and is spared. A kept child of a
    // kept parent stays below it and is spared with it.
    if (part.Owner()._kept && part.Parent() && !part.Parent()->Owner().IsKept()) part.SetParent(nullptr);
  });
  object.DestroyImmediate();
}

void Scenes::Load(std::string_view name) {
  if (loading) throw InvalidOperationError("a scene cannot be loaded while another is");
  Ref<SceneAsset> scene = Resources::Load<SceneAsset>(name);
  if (!scene && content) scene = content->Load(name).As<SceneAsset>();
  if (!scene) throw KeyNotFoundError(fmt::format("there is no scene \"{}\"", name));

  // Listed before the build, which may add top-level objects of its own.
  const std::vector<Ref<SceneObject>> old = SceneObject::Roots();
  SceneBuilder builder;
  At(name, [&] { builder.Load(scene->_json.At("objects").AsArray(), scene->_source); });
  currentName = scene->Name();
  loading = true;
  for (const Ref<SceneObject>& root : old) {
    // Destroying one root can run code that destroys another or places it below a parent, so each
    // is checked again at its turn.
    if (root && !root->GetTransform().Parent()) LogErrors([&] { DestroyUnkept(*root); });
  }
  builder.Activate();
  loading = false;
  // The assets that the old scene's file wrote in place are free once its objects' memory is.
  MainThread::Post(&Asset::UnloadUnused);
  // `loading` is false again by now, so a handler may load the next scene.
  OnLoaded().RaiseLogged(currentName);
}

std::shared_ptr<Operation> Scenes::LoadAsync(std::string name) {
  const auto operation = std::make_shared<Operation>();
  MainThread::Post([operation, name = std::move(name)] {
    try {
      Load(name);
      operation->Finish();
    } catch (const Error& error) {
      Log::Exception(error);
      operation->Fail(error.what());
    }
  });
  return operation;
}

const std::string& Scenes::CurrentName() { return currentName; }

Event<const std::string&>& Scenes::OnLoaded() {
  static Event<const std::string&> event;
  return event;
}

void Scenes::SetContent(AssetSource* source) { content = source; }

}  // namespace quorlen
