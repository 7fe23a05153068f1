#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class CanvasGroup;
class Sprite;
struct OutfitData;

// The level's one UI behaviour: the result panels with their reload button, and the outfit
// tray of the finish. One per level, reached through instance.
class UIManager : public Behaviour, public LevelInstance<UIManager> {
 public:
  COMPONENT_TYPE(UIManager, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  bool Invoke(std::string_view method) override;
  bool HasMethod(std::string_view method) const override { return method == "Next"; }

  void OnCreate() override;

  // Waits delay seconds of game time, then fades in the success or the failure panel.
  FrameTask ShowCompleted(bool success, float delay);
  // Reloads the level (scene 0): the handler of the panels' button.
  void Next();

  // The outfit tray (ui_manager_tray.cpp): one button per group, in group order, then
  // the tray is shown; ShowOutfitUI switches the container's grandparent, the tray panel.
  void DisplayOutfits(const std::vector<std::vector<OutfitData*>>& outfits);
  void ShowOutfitUI(bool switchOn);

  // Authored. The panels are expected to start hidden; the code only ever shows them.
  CanvasGroup* successGroup = nullptr;
  CanvasGroup* failGroup = nullptr;
  SceneObject* outfitUIObj = nullptr;  // template of one tray button
  SceneNode* outfitContainer = nullptr;
  std::vector<Sprite*> outfitSprs;     // one picture per outfit type
};
