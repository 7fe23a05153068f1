// The outfit tray of UIManager: built once at the finish from the inventory's groups.
#include "game/flow/ui_manager.h"
#include "game/flow/tray_button.h"
#include "game/outfits/outfit_data.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/button.h"

void UIManager::DisplayOutfits(const std::vector<std::vector<OutfitData*>>& outfits) {
  if (outfitUIObj && outfitContainer) {
    for (const auto& group : outfits) {
      if (group.empty()) continue;
      const int sprInd = static_cast<int>(group.front()->outfitType);
      // The clone keeps the template's local placement under the container.
      SceneObject* clone = Clone(GetWorld(), *outfitUIObj, outfitContainer);
      TrayButton* outfitUI = clone->GetComponent<TrayButton>();
      if (!outfitUI) continue;
      outfitUI->UpdateUI(sprInd, static_cast<int>(group.size()));
      if (auto* button = clone->GetComponent<Button>())
        button->AddListener([outfitUI] { outfitUI->SelectOutfitUI(); });
    }
  }
  // No button is selected here: the player taps one before anything can be hung.
  ShowOutfitUI(true);
}

void UIManager::ShowOutfitUI(bool switchOn) {
  // The tray panel is the container's grandparent.
  SceneNode* parent = outfitContainer ? outfitContainer->Parent() : nullptr;
  SceneNode* panel = parent ? parent->Parent() : nullptr;
  if (panel) panel->Object().SetActive(switchOn);
}
