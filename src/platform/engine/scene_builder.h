#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/reflect/saved.h"

namespace quorlen {

class AssetSource;

// Makes objects whole, references included, before any of them has its first life-cycle call. What was built but never
// handed over is destroyed with the builder.
class SceneBuilder final : private Copier {
 public:
  // Top objects go under `parent`.
  explicit SceneBuilder(Transform* parent = nullptr);
  SceneBuilder(const SceneBuilder&) = delete;
  ~SceneBuilder();

  SceneObject& AddObject(std::string name, Transform* transform, Transform* parent);
  SceneObject& Copy(const SceneObject& original);
  // Errors name the place in the file.
  void Load(const Json::Array& objects, AssetSource& assets);

  const std::vector<SceneObject*>& Tops() const { return _tops; }
  // The two ways to hand the objects over.
  void Activate();
  void MakeTemplate();

 private:
  struct Described {
    Component* component;
    const Json* fields;
  };

  SceneObject& CopyShape(const SceneObject& original, Transform* parent, int depth);
  void LoadShape(const Json& json, Transform* parent, std::vector<Described>& described);
  void AttachAll();
  Ref<Object> Map(const Ref<Object>& original) override;

  Transform* _parent;
  std::vector<SceneObject*> _tops;
  std::vector<std::pair<const Component*, Component*>> _copied;
  std::unordered_map<const Object*, Object*> _copies;
  bool _handedOver = false;
};

// The asset at a location, or after a "#" and a name, that part of it: a sprite of an atlas ("ui.spriteatlas#coin"),
// a component of a template ("bag.prefab#Image"). None where the source has no such location; raises where the asset
// has no such part.
Ref<Object> LoadReferenced(AssetSource& assets, std::string_view reference);

// Reads a data asset: a JSON object with its class under "type", or of class `implied`, and that class's saved fields.
Ref<Object> LoadDataAsset(const Json& json, AssetSource& assets, const TypeInfo* implied = nullptr);

}  // namespace quorlen
