#include "platform/particles/particles_types.h"

#include "platform/scene/type_info.h"

void RegisterParticlesTypes(TypeRegistry& registry) { (void)registry; }
