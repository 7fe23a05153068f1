#pragma once
#include "platform/scene/component.h"

// Lays its active children out in a row, left to right, centred in its rect, every frame.
class HorizontalLayoutGroup : public Component {
 public:
  COMPONENT_TYPE(HorizontalLayoutGroup, Component)
  void Reflect(Reflector& r) override;
  float spacing = 10;
  float paddingLeft = 0;
  float paddingRight = 0;
};
