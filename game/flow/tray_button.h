#pragma once
#include "platform/scene/behaviour.h"

// One button of the finish's tray, as the UI manager builds the tray from a template (the
// racks' OutfitUI is one): shown with an outfit type's picture and count, selected when tapped.
class TrayButton : public Behaviour {
 public:
  COMPONENT_TYPE(TrayButton, Behaviour)
  // Sets the button's type, count and picture (the picture of the type's number).
  virtual void UpdateUI(int sprInd, int counts) = 0;
  // Makes this button's type the selection.
  virtual void SelectOutfitUI() = 0;
};
