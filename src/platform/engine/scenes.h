#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/engine/asset_source.h"
#include "platform/engine/operation.h"

namespace quorlen {

// A loaded ".scene" file.
class SceneAsset : public Asset {
 public:
  SceneAsset(Json json, AssetSource& source) : _json(std::move(json)), _source(source) {}

 private:
  friend class Scenes;

  Json _json;
  AssetSource& _source;
};

// The one current scene. Loading another destroys every object that is not kept across scenes, and then the assets that
// nothing refers to.
class Scenes {
 public:
  // `name` is that of a packaged resource, or a location in the content. A scene that is missing or damaged raises,
  // and the current one stays.
  static void Load(std::string_view name);
  // The same at the start of the next frame. A failure is logged.
  static std::shared_ptr<Operation> LoadAsync(std::string name);

  static const std::string& CurrentName();
  // Raised with the scene's name, after its objects' `Created`.
  static Event<const std::string&>& OnLoaded();

  // Where scenes that are not packaged come from. It must last as long as the engine.
  static void SetContent(AssetSource* content);

 private:
  static void DestroyUnkept(class SceneObject& object);
};

}  // namespace quorlen
