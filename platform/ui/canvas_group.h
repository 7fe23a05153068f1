#pragma once
#include "platform/scene/component.h"

// An alpha that multiplies the alpha of every UI element below it.
class CanvasGroup : public Component {
 public:
  COMPONENT_TYPE(CanvasGroup, Component)
  void Reflect(Reflector& r) override;
  float alpha = 1;
  bool blocksRaycasts = true;
};
