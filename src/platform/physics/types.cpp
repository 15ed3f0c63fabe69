/*
 * Describes box colliders, ray hits and ray casts once `TypeInfo::DescribeAll` runs the function
 * that `kTypes` queues. Files and scripts can set a collider's centre and size, while its bounds
 * and the parts of a hit have no setter.
 */
#include "platform/physics/physics.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<BoxCollider, Behaviour>("Engine.BoxCollider")
      .Field<&BoxCollider::center>("center")
      .Field<&BoxCollider::size>("size")
      .Property<&BoxCollider::GetBounds>("bounds");
  types.Add<RaycastHit>("Engine.RaycastHit")
      .ReadOnly<&RaycastHit::collider>("collider")
      .ReadOnly<&RaycastHit::point>("point")
      .ReadOnly<&RaycastHit::distance>("distance");
  // A script may pass just the ray: the distance is then unlimited, and -1 has every layer's bit
  // set.
  types.Add<Physics>("Engine.Physics")
      .Method<&Physics::Raycast>("Raycast", Defaults(std::numeric_limits<float>::infinity(), -1));
});

}  // namespace
}  // namespace quorlen
