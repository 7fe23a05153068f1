#pragma once
#include "platform/scene/component.h"

// Lays its active children out in a row, left to right in child order, centred in its rect
// (between the paddings) and vertically centred. Children keep their own size; their anchors
// are set to the left middle of this rect. The UI system applies it before a pointer test and
// before drawing, when something it reads changed (see UiSystem::MarkLayoutDirty).
class HorizontalLayoutGroup : public Component {
 public:
  COMPONENT_TYPE(HorizontalLayoutGroup, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  float spacing = 10;
  float paddingLeft = 0;
  float paddingRight = 0;

  void Apply();
};
