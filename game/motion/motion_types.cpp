#include "game/motion/motion_types.h"

#include "game/motion/run_cycle.h"
#include "game/motion/squash_hop.h"
#include "game/motion/sway.h"
#include "platform/scene/type_info.h"

void RegisterMotionTypes(TypeRegistry& registry) {
  // Looks only: they move visual nodes, never an object's pose or its colliders.
  registry.Add<RunCycle>();
  registry.Add<SquashHop>();
  registry.Add<Sway>();
}
