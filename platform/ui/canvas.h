#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// The root of a screen-space UI: its children are laid out in a reference resolution that is
// scaled to the screen (matching width and height by matchWidthOrHeight).
class Canvas : public Component {
 public:
  COMPONENT_TYPE(Canvas, Component)
  void Reflect(Reflector& r) override;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
  // Canvas units per screen pixel is 1 / ScaleFactor().
  float ScaleFactor() const;
};
