/*
 * Describes the transform helpers to the reflection layer under the names that scripts use.
 * `kTypes` is built during static initialisation and hands over `Describe`, which adds both
 * classes and then extends `Transform` with the same setters.
 */
#include "core/transforms/coordinate_utilitys.h"
#include "core/transforms/engine_api_ex.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// A template because the setters go onto two differently typed descriptions. A setter added to
// this list appears on both.
template <class T>
void AddSetters(Type<T> type) {
  type.template Method<&EngineAPIEX::SetPosX>("SetPosX")
      .template Method<&EngineAPIEX::SetPosY>("SetPosY")
      .template Method<&EngineAPIEX::SetPosZ>("SetPosZ")
      .template Method<&EngineAPIEX::SetLocalPosX>("SetLocalPosX")
      .template Method<&EngineAPIEX::SetLocalPosY>("SetLocalPosY")
      .template Method<&EngineAPIEX::SetLocalPosZ>("SetLocalPosZ")
      .template Method<&EngineAPIEX::SetAnchoredPosX>("SetAnchoredPosX")
      .template Method<&EngineAPIEX::SetAnchoredPosY>("SetAnchoredPosY")
      .template Method<&EngineAPIEX::SetAnchoredPosZ>("SetAnchoredPosZ");
}

void Describe(Types& types) {
  // The lambda takes a plain reference, from which the `Ref` that the routine holds across frames
  // is made.
  types.Add<CoordinateUtilitys>("CoordinateUtilitys")
      .Method<[](Transform& t, Vector3 target, float speed, float maxHeight) {
        return CoordinateUtilitys::MoveAtParabolic(t, target, speed, maxHeight);
      }>("MoveAtParabolic");
  AddSetters(types.Add<EngineAPIEX>("EngineAPIEX"));
  AddSetters(types.Extend<Transform>());
}

const TypeModule kTypes(&Describe, TypeModule::Turn::Late);

}  // namespace
}  // namespace quorlen
