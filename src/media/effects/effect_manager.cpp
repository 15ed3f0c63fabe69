/*
 * Makes effects from templates and reuses them through one pool per name. The `Get` overloads
 * build on each other: the first spawns and switches off, the next two place the object, and the
 * rest add a duration, a start, or both. Each passes a null effect along, so a failed spawn ends
 * quietly as null.
 */
#include "media/effects/effect_manager.h"

#include "assets/service/asset_helper.h"
#include "core/pool/scene_object_pool.h"

namespace quorlen {
namespace {

// Tells an absent or unreadable template apart from other errors, which `Get` lets through. An
// empty message means that the cause is already logged.
struct MissingTemplate : Error {
  using Error::Error;
};

Ref<SceneObject> CopyTemplate(const std::string& location) {
  const Ref<SceneObject> original = AssetHelper::LoadAsset<SceneObject>(location);
  if (original) return SceneObject::Instantiate(*original);
  // The error of a damaged file is logged already, with its name; only a missing one needs saying.
  throw MissingTemplate(AssetPackageManager::AssetsPackage().Contains(location) ? ""
                                                                                : "there is no template " + location);
}

Ref<IEffect> Lasting(Ref<IEffect> effect, float duration) {
  if (effect) effect->SetDuration(duration);
  return effect;
}

// Called outermost, so placement and duration are set before `Play` switches the object on and its
// lifetime begins.
Ref<IEffect> PlayedIf(Ref<IEffect> effect, bool isPlay) {
  if (effect && isPlay) effect->Play();
  return effect;
}

}  // namespace

EffectManager::EffectManager()
    : _loader([this](const std::string& effectName) {
        // `_loader` is initialized before `_root`, so this function must not run until the
        // constructor has finished; it reads `_root` through `this`. The name "hit/Spark.prefab"
        // gives "Assets/AssetsPackages/prefabs/effects/hit/Spark.prefab".
        return std::make_shared<SceneObjectPool>(
            _root, [location = std::string(kFolder) + effectName] { return CopyTemplate(location); });
      }),
      _root(SceneObject::Create("[EffectPool]")->GetTransform()) {}

Ref<IEffect> EffectManager::Get(const std::string& effectName) {
  Ref<SceneObject> object;
  try {
    object = _loader.Spawn(effectName);
  } catch (const MissingTemplate& missing) {
    if (*missing.what()) Log::Warning("the effect \"{}\" is not shown: {}", effectName, missing.what());
    return nullptr;
  }
  if (!object) return nullptr;
  object->SetActive(false);
  const Ref<IEffect> effect = object->GetComponent<IEffect>();
  if (!effect) Log::Warning("the effect \"{}\" is not shown: the root of its template is no effect", effectName);
  return effect;
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Transform* root) {
  const Ref<IEffect> effect = Get(effectName);
  if (!effect) return nullptr;
  Transform& transform = effect->GetTransform();
  transform.SetParent(root);
  // Must follow `SetParent`, because the origin meant is the new parent's.
  transform.SetLocalPosition(Vector3(0));
  return effect;
}

// An integer literal as third argument is ambiguous, as it converts equally well to `float` and
// `bool`; write 2.0f, not 2.
Ref<IEffect> EffectManager::Get(const std::string& effectName, Transform* root, float duration) {
  return Lasting(Get(effectName, root), duration);
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Transform* root, bool isPlay) {
  return PlayedIf(Get(effectName, root), isPlay);
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Transform* root, float duration, bool isPlay) {
  return PlayedIf(Get(effectName, root, duration), isPlay);
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Vector3 position) {
  // The null root selects the `Transform*` overload and leaves the effect without a parent, so
  // that the world position can be set next.
  const Ref<IEffect> effect = Get(effectName, nullptr);
  if (effect) effect->GetTransform().SetPosition(position);
  return effect;
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Vector3 position, float duration) {
  return Lasting(Get(effectName, position), duration);
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Vector3 position, bool isPlay) {
  return PlayedIf(Get(effectName, position), isPlay);
}

Ref<IEffect> EffectManager::Get(const std::string& effectName, Vector3 position, float duration, bool isPlay) {
  return PlayedIf(Get(effectName, position, duration), isPlay);
}

void EffectManager::Dispose() {
  // Shown effects go back to their pools first, so that clearing the pools destroys them along
  // with the idle ones.
  _loader.DewpawnAllAtAllPool();
  _loader.ClearAllPool();
}

}  // namespace quorlen
