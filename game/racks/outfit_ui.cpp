/*
 * Keeps a tray button's type, count and picture, and turns a tap, arriving by name through Invoke,
 * into the selection. That selection is held in OutfitManager::selOutfitUI, from which
 * OutfitManager::Fill takes the type to hand out before calling UpdateCount with what is left.
 */
#include "game/racks/outfit_ui.h"

#include <string>

#include "game/flow/ui_manager.h"
#include "game/racks/outfit_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void OutfitUI::Reflect(Reflector& r) {
  r("selCol", selCol);
  r("outfitImg", outfitImg);
  r("outfitCounts", outfitCounts);
}

void OutfitUI::CheckLevel(LevelCheck& check) const {
  if (!outfitImg) check.Problem("outfitImg", "an Image", "nothing");
  if (!outfitCounts) check.Problem("outfitCounts", "a Text", "nothing");
}

bool OutfitUI::Invoke(std::string_view method) {
  if (!HasMethod(method)) return false;
  SelectOutfitUI();
  return true;
}

void OutfitUI::UpdateUI(int sprInd, int counts) {
  curType = static_cast<OutfitType>(sprInd);
  UpdateCount(counts);
  const UIManager* ui = UIManager::instance(*this);
  // A number without a picture leaves the old sprite, but type and count are already set, so the
  // button still selects correctly.
  if (!outfitImg || !ui || sprInd < 0 || sprInd >= static_cast<int>(ui->outfitSprs.size())) return;
  outfitImg->sprite = ui->outfitSprs[static_cast<size_t>(sprInd)];
}

void OutfitUI::UpdateCount(int count) {
  // Short enough for the string's own buffer: no allocation per hand-out.
  if (outfitCounts) outfitCounts->text = std::to_string(count);
}

void OutfitUI::SelectOutfitUI() {
  OutfitManager* inventory = OutfitManager::instance(*this);
  if (!inventory) return;
  // Whitening comes before colouring so that tapping the button already selected leaves it in
  // selCol.
  if (OutfitUI* previous = inventory->selOutfitUI) {
    if (auto* img = previous->Object().GetComponent<Image>()) img->color = Rgba{1, 1, 1, 1};
  }
  if (auto* img = Object().GetComponent<Image>()) img->color = selCol;
  inventory->selOutfitUI = this;
}
