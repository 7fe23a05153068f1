/*
 * Registers the component types for pop labels, screen effects and pooled particle effects with
 * the registry the caller passes in.
 */
#include "game/feedback/feedback_types.h"

#include "game/feedback/auto_destruct_particle.h"
#include "game/feedback/particle_spawner.h"
#include "game/feedback/pop_labels.h"
#include "game/feedback/screen_fx.h"
#include "platform/scene/type_info.h"

void RegisterFeedbackTypes(TypeRegistry& registry) {
  registry.Add<PopLabels>();
  registry.Add<ScreenFx>();
  registry.Add<ParticleSpawner>();
  registry.Add<AutoDestructParticle>();
}
