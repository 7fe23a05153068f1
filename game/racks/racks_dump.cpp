/*
 * Reads the finish's counters into the JSON object without changing the world.
 */
#include "game/racks/racks_dump.h"

#include "game/racks/outfit_manager.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/scene/scene_object.h"

void DumpRacks(const World& world, nlohmann::json& game) {
  if (const OutfitManager* inventory = OutfitManager::instance(world))
    game["outfitsGathered"] = inventory->collectedOutfits.size();
  const RacksManager* racks = RacksManager::instance(world);
  // Without a RacksManager both rack keys stay out, though outfitsGathered may already be written.
  if (!racks) return;
  int hung = 0;
  nlohmann::json list = nlohmann::json::array();
  for (const RackHandler* rack : racks->rackHandlers) {
    // RackHandler::Fill raises curSpaceInd before the arrival animation, so garments still
    // swinging count as hung.
    hung += rack->curSpaceInd;
    list.push_back({{"curSpaceInd", rack->curSpaceInd}, {"totalSpaces", rack->totalSpaces}});
  }
  game["outfitsHung"] = hung;
  game["racks"] = std::move(list);
}
