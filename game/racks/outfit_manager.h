#pragma once
#include <vector>

#include "game/outfits/outfit_data.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class OutfitUI;
class RackHandler;

// The level's inventory of collected outfits: the suitcases append to it during the run; at
// the finish it groups the records by type, builds the tray, and hands one record of the
// selected type to the current rack per accepted press. One per level, reached through instance.
class OutfitManager : public Behaviour, public LevelInstance<OutfitManager> {
 public:
  COMPONENT_TYPE(OutfitManager, Behaviour)
  void OnCreate() override;

  // Groups collectedOutfits by type, in increasing type number, and builds the tray.
  void SortIt();
  // Hands the first outfit of the selected type to the current rack; the result is always
  // false and nobody reads it.
  bool Fill();
  // Nothing left of any type the rack accepts.
  bool IsEmptiedOutfitType(const RackHandler* rackHandler) const;
  bool Sorted() const { return sorted_; }

  // Every record gathered, in gathering order. Only the suitcases append; nothing removes.
  std::vector<OutfitData*> collectedOutfits;
  // One list per collected type, records of that type in gathering order; a list is removed
  // the moment its last record is handed out.
  std::vector<std::vector<OutfitData*>> sortedOutfits;
  OutfitUI* selOutfitUI = nullptr;  // set only by OutfitUI::SelectOutfitUI

 private:
  bool IsEmptied() const { return sortedOutfits.empty(); }
  bool sorted_ = false;
};
