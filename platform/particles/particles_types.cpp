/*
 * Adds the particle emitter component to the given type registry.
 */
#include "platform/particles/particles_types.h"

#include "platform/particles/particle_emitter.h"
#include "platform/scene/type_info.h"

void RegisterParticlesTypes(TypeRegistry& registry) { registry.Add<ParticleEmitter>(); }
