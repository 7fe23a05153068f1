#pragma once
#include <string_view>

#include "game/outfits/outfit_data.h"
#include "game/flow/tray_button.h"
#include "platform/core/math.h"

class Image;
class Text;

// One button of the tray: an outfit type's picture and the number of outfits of that type still
// to hang. Tapping it selects the type for the presses that follow.
class OutfitUI : public TrayButton {
 public:
  COMPONENT_TYPE(OutfitUI, TrayButton)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  bool Invoke(std::string_view method) override;
  bool HasMethod(std::string_view method) const override { return method == "SelectOutfitUI"; }

  // Sets the button's type, count and picture (the picture of the type's number).
  void UpdateUI(int sprInd, int counts) override;
  void UpdateCount(int count);
  // Whitens the previously selected button, colours this one, and makes it the selection.
  void SelectOutfitUI() override;

  // Authored.
  Rgba selCol{1, 1, 0, 1};
  Image* outfitImg = nullptr;
  Text* outfitCounts = nullptr;

  OutfitType curType = OutfitType::TShirt;  // set by UpdateUI
};
