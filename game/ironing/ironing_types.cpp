/*
 * Adds the four ironing behaviours to the type registry; a further one needs its own Add call here
 * to be registered.
 */
#include "game/ironing/ironing_types.h"

#include "game/ironing/interaction_area.h"
#include "game/ironing/ironing_cam.h"
#include "game/ironing/ironing_controller.h"
#include "game/ironing/ironing_dress.h"
#include "platform/scene/type_info.h"

void RegisterIroningTypes(TypeRegistry& registry) {
  registry.Add<IroningDress>();
  registry.Add<IroningCam>();
  registry.Add<IroningController>();
  registry.Add<InteractionArea>();
}
