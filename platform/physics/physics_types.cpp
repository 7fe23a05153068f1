#include "platform/physics/physics_types.h"

#include "platform/scene/type_info.h"

void RegisterPhysicsTypes(TypeRegistry& registry) { (void)registry; }
