/*
 * Registers the track behaviours; ObstaclesList is no component and is reflected as a field of
 * SpawnController instead.
 */
#include "game/track/track_types.h"

#include "game/track/auto_destruct.h"
#include "game/track/hazard_placer.h"
#include "game/track/spawn_controller.h"
#include "platform/scene/type_info.h"

void RegisterTrackTypes(TypeRegistry& registry) {
  registry.Add<AutoDestruct>();
  registry.Add<SpawnController>();
  registry.Add<HazardPlacer>();
}
