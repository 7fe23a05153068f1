/*
 * Walks the gathered records in order, matching each by pointer against the sorted groups and its
 * garment's parent node against the racks' hangers. The first mismatch ends the check with a
 * message. Once every record has passed, the totals are compared the other way round, from the
 * racks and the groups back to the gathering list.
 */
#include "game/racks/outfit_ledger.h"

#include <algorithm>

#include "game/outfits/dress.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/rack_handler.h"
#include "platform/scene/scene_object.h"

namespace {
std::string Describe(const OutfitData* record, size_t index) {
  std::string s = "record " + std::to_string(index);
  if (record && record->dress) s += " (" + record->dress->Object().Path() + ")";
  return s;
}

bool OnRack(const OutfitData& record, const std::vector<RackHandler*>& racks) {
  if (!record.dress) return false;
  // RackHandler::Fill makes the hanger the garment's parent, so the parent pointer alone tells
  // where it hangs.
  const SceneNode* parent = record.dress->Node().Parent();
  for (const RackHandler* rack : racks) {
    const auto& hangers = rack->Hangers();
    // Clamped at both ends: a negative count cast to size_t would become huge, and a count above
    // the hangers built would read past the list.
    const size_t used = std::min(hangers.size(), static_cast<size_t>(std::max(rack->curSpaceInd, 0)));
    for (size_t i = 0; i < used; ++i)
      if (hangers[i] == parent) return true;
  }
  return false;
}
}  // namespace

std::string ValidateOutfitLedger(const OutfitManager& inventory,
                                 const std::vector<RackHandler*>& racks) {
  const auto& gathered = inventory.collectedOutfits;
  int onRacks = 0;
  for (size_t i = 0; i < gathered.size(); ++i) {
    const OutfitData* record = gathered[i];
    if (!record) return Describe(record, i) + " is empty";
    if (std::find(gathered.begin(), gathered.begin() + static_cast<long>(i), record) !=
        gathered.begin() + static_cast<long>(i))
      return Describe(record, i) + " was gathered twice";
    // Before the sort the gathering list is the inventory itself.
    size_t held = inventory.Sorted() ? 0 : 1;
    for (const auto& group : inventory.sortedOutfits)
      held += static_cast<size_t>(std::count(group.begin(), group.end(), record));
    const bool hung = OnRack(*record, racks);
    onRacks += hung ? 1 : 0;
    // Tested before the rack so that a doubled record is reported as such, whether or not it also
    // hangs.
    if (held > 1) return Describe(record, i) + " is held twice in the inventory";
    if (hung && held) return Describe(record, i) + " is both on a rack and in the inventory";
    if (!hung && !held) return Describe(record, i) + " is lost: neither on a rack nor in the inventory";
  }
  // Catches a place counted as used without a gathered record on it: 5 handed over with 4 found is
  // a fault.
  int handed = 0;
  for (const RackHandler* rack : racks) handed += rack->curSpaceInd;
  if (handed != onRacks)
    return std::to_string(handed) + " garments handed to racks but " + std::to_string(onRacks) +
           " gathered records hang there";
  for (const auto& group : inventory.sortedOutfits) {
    if (group.empty()) return "an empty group is left in the inventory";
    for (const OutfitData* record : group)
      if (std::find(gathered.begin(), gathered.end(), record) == gathered.end())
        return "the inventory holds a record that was never gathered";
  }
  return {};
}
