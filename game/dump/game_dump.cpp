#include "game/dump/game_dump.h"

#include "game/flow/game_manager.h"
#include "game/ironing/ironing_dump.h"
#include "game/racks/racks_dump.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

nlohmann::json DumpGame(const World& world) {
  nlohmann::json game = nlohmann::json::object();
  const GameManager* gm = GameManager::instance(world);
  if (gm) game["state"] = GameStateName(gm->gameState);
  else game["state"] = nullptr;
  game["time"] = TimeOf(world).timeSinceLevelLoad;
  DumpRacks(world, game);
  DumpIroning(world, game);
  return game;
}
