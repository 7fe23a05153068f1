#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// Something drawn on a canvas: a colour, and whether the UI ray cast reports it.
class Graphic : public Component {
 public:
  COMPONENT_TYPE(Graphic, Component)
  void Reflect(Reflector& r) override;
  Rgba color{1, 1, 1, 1};
  bool raycastTarget = true;
  // color.a times the alpha of every CanvasGroup above.
  float EffectiveAlpha() const;
};
