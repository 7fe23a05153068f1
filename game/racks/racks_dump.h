#pragma once
#include <nlohmann/json.hpp>

class World;

// The finish's part of the game dump: "outfitsGathered" (records in the inventory's gathering
// list), "outfitsHung" (garments handed to racks) and "racks" ([{curSpaceInd, totalSpaces}] in
// filling order). Writes nothing of what the level lacks.
void DumpRacks(const World& world, nlohmann::json& game);
