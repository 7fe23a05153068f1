/*
 * Builds the game's JSON object for a scene dump and passes that same object on to the rack and
 * ironing dumps.
 */
#include "game/dump/game_dump.h"

#include "game/flow/game_state.h"
#include "game/ironing/ironing_dump.h"
#include "game/racks/racks_dump.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

nlohmann::json DumpGame(const World& world) {
  nlohmann::json game = nlohmann::json::object();
  const GameState* runState = GameStateOf(world);
  // The key is present either way, null standing for no state.
  if (runState) game["state"] = GameStateName(*runState);
  else game["state"] = nullptr;
  game["time"] = TimeOf(world).timeSinceLevelLoad;
  DumpRacks(world, game);
  DumpIroning(world, game);
  return game;
}
