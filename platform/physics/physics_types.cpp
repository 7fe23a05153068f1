/*
 * Registers the box, sphere and mesh colliders, the concrete types, with the registry the caller
 * passes in.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/scene/type_info.h"

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Add<BoxCollider>();
  registry.Add<SphereCollider>();
  registry.Add<MeshCollider>();
}
