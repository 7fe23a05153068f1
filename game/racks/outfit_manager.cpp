#include "game/racks/outfit_manager.h"

#include "game/flow/ui_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"


void OutfitManager::OnCreate() {
  ClaimInstance();
  // The suitcases' towels and shoes plus every garment of a long level's troop.
  collectedOutfits.reserve(256);
}

void OutfitManager::SortIt() {
  sortedOutfits.clear();
  // Reads a copy, so that whatever the tray does with the inventory cannot change the groups.
  const std::vector<OutfitData*> outfits = collectedOutfits;
  for (int v = 0; v < kOutfitTypeCount; ++v) {
    std::vector<OutfitData*> group;
    for (OutfitData* outfit : outfits)
      if (outfit && static_cast<int>(outfit->outfitType) == v) group.push_back(outfit);
    if (!group.empty()) sortedOutfits.push_back(std::move(group));
  }
  sorted_ = true;
  if (UIManager* ui = UIManager::instance(*this)) ui->DisplayOutfits(sortedOutfits);
}

bool OutfitManager::Fill() {
  if (!selOutfitUI) return false;
  const OutfitType type = selOutfitUI->curType;
  auto group = sortedOutfits.begin();
  while (group != sortedOutfits.end() && group->front()->outfitType != type) ++group;
  if (group == sortedOutfits.end()) return false;
  RacksManager* racks = RacksManager::instance(*this);
  // Searched first, then asked of the rack: an unaccepted type leaves the count as it is.
  if (!racks || !racks->IsPreferredOutfit(type)) return false;
  OutfitData* record = group->front();
  group->erase(group->begin());
  // The count is shown before the record reaches the rack.
  selOutfitUI->UpdateCount(static_cast<int>(group->size()));
  if (group->empty()) sortedOutfits.erase(group);
  racks->Fill(record);
  return false;
}

bool OutfitManager::IsEmptiedOutfitType(const RackHandler* rackHandler) const {
  if (IsEmptied() || !rackHandler) return true;
  for (OutfitType type : rackHandler->preferredOutfitTypes)
    for (const auto& group : sortedOutfits)
      if (group.front()->outfitType == type) return false;
  return true;
}
