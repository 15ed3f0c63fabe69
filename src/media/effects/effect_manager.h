#pragma once

#include <memory>
#include <string>

#include "core/pool/object_pool_map.h"
#include "media/effects/effect.h"

namespace quorlen {

// Hands out effects by name: the rest of a template's location, with its extension. An effect stays off until it is
// played. Each call gives none for a missing template, or one whose root is no effect.
class IEffectManager {
 public:
  virtual ~IEffectManager() = default;

  virtual Ref<IEffect> Get(const std::string& effectName) = 0;
  // At the root's origin, keeping its own world rotation and scale.
  virtual Ref<IEffect> Get(const std::string& effectName, Transform* root) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Transform* root, float duration) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Transform* root, bool isPlay) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Transform* root, float duration, bool isPlay) = 0;
  // At the top level, at a world position.
  virtual Ref<IEffect> Get(const std::string& effectName, Vector3 position) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Vector3 position, float duration) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Vector3 position, bool isPlay) = 0;
  virtual Ref<IEffect> Get(const std::string& effectName, Vector3 position, float duration, bool isPlay) = 0;
};

// Keeps one pool for each effect name. Its object "[EffectPool]" goes with the scene.
class EffectManager final : public IEffectManager {
 public:
  static constexpr std::string_view kFolder = "Assets/AssetsPackages/prefabs/effects/";

  EffectManager();
  static std::shared_ptr<IEffectManager> Create() { return std::make_shared<EffectManager>(); }

  Ref<IEffect> Get(const std::string& effectName) override;
  Ref<IEffect> Get(const std::string& effectName, Transform* root) override;
  Ref<IEffect> Get(const std::string& effectName, Transform* root, float duration) override;
  Ref<IEffect> Get(const std::string& effectName, Transform* root, bool isPlay) override;
  Ref<IEffect> Get(const std::string& effectName, Transform* root, float duration, bool isPlay) override;
  Ref<IEffect> Get(const std::string& effectName, Vector3 position) override;
  Ref<IEffect> Get(const std::string& effectName, Vector3 position, float duration) override;
  Ref<IEffect> Get(const std::string& effectName, Vector3 position, bool isPlay) override;
  Ref<IEffect> Get(const std::string& effectName, Vector3 position, float duration, bool isPlay) override;

  // Destroys every effect that it has made, shown or idle.
  void Dispose();

 private:
  ObjectPoolMap<Ref<SceneObject>> _loader;
  Ref<Transform> _root;
};

}  // namespace quorlen
