/*
 * Adds the six component types of the physics layer, four colliders, the rigid body and the water
 * surface, to the registry the caller passes in, each under its class name as text.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/water_surface.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<WaterSurface>("WaterSurface");
}

}  // namespace sl
