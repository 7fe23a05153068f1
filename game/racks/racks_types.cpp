/*
 * Adds the behaviours of the rack phase to the type registry the caller hands in. Each Add names a
 * complete class, which is why every behaviour's header is included here.
 */
#include "game/racks/racks_types.h"

#include "game/racks/end_area.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "game/racks/rack_hint.h"
#include "game/racks/suitcase.h"
#include "platform/scene/type_info.h"

void RegisterRacksTypes(TypeRegistry& registry) {
  registry.Add<OutfitManager>();
  registry.Add<OutfitUI>();
  registry.Add<RackHint>();
  registry.Add<RackHandler>();
  registry.Add<RacksManager>();
  registry.Add<EndArea>();
  // Suitcases, which collect the troop's garments.
  registry.Add<Suitcase>();
}
