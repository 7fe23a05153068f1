/*
 * Registers the component types for garments, closets, closet doors and fill counters with the
 * registry the caller passes in.
 */
#include "game/closets/closets_types.h"

#include "game/closets/closet.h"
#include "game/closets/closet_doors.h"
#include "game/outfits/dress.h"
#include "game/closets/closet_counter.h"
#include "platform/scene/type_info.h"

void RegisterClosetsTypes(TypeRegistry& registry) {
  // Garments and closets.
  registry.Add<Dress>();
  registry.Add<Closet>();
  registry.Add<ClosetDoors>();
  registry.Add<ClosetCounter>();
}
