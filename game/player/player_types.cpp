/*
 * Registers the six component types of the runner and its troop in the registry the caller passes
 * in, so a single call covers them all.
 */
#include "game/player/player_types.h"

#include "game/player/cloth_bullet.h"
#include "game/player/death_tumble.h"
#include "game/player/hazard.h"
#include "game/player/player_movement.h"
#include "game/player/troop_counter.h"
#include "game/player/troop_framing.h"
#include "platform/scene/type_info.h"

void RegisterPlayerTypes(TypeRegistry& registry) {
  registry.Add<PlayerMovement>();
  registry.Add<ClothBullet>();
  registry.Add<Hazard>();
  registry.Add<TroopCounter>();
  registry.Add<TroopFraming>();
  registry.Add<DeathTumble>();
}
