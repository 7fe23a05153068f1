#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// The scene's one directional light (along its node's forward) over a hemisphere of ambient
// light: ambient from above, groundAmbient from below, blended by a surface's facing. With
// shadows on, the renderers that cast shadows darken what lies behind them from the light,
// within shadowDistance of the point the main camera looks at.
class DirectionalLight : public Component {
 public:
  COMPONENT_TYPE(DirectionalLight, Component)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  Rgba color{1, 1, 1, 1};
  float intensity = 1;
  Rgba ambient{0.4f, 0.4f, 0.45f, 1};
  Rgba groundAmbient{0.4f, 0.4f, 0.45f, 1};
  bool shadows = false;
  float shadowStrength = 0.6f;  // 1: no direct light in the shadow; 0: no shadow
  float shadowDistance = 16;    // half the side of the square the shadow covers

  void OnEnable() override;
  void OnDisable() override;
};
