#pragma once
#include <string>
#include <vector>

class OutfitManager;
class RackHandler;

// Debug check of the inventory against the racks: every record gathered is either on a rack
// (its garment on one of the rack's used hangers) or still in the inventory, never both, never
// lost, and never gathered twice. Returns an empty string when sound, else the first fault.
std::string ValidateOutfitLedger(const OutfitManager& inventory,
                                 const std::vector<RackHandler*>& racks);
