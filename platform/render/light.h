#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// The scene's one directional light (along its node's forward) with an ambient term.
class DirectionalLight : public Component {
 public:
  COMPONENT_TYPE(DirectionalLight, Component)
  void Reflect(Reflector& r) override;
  Rgba color{1, 1, 1, 1};
  float intensity = 1;
  Rgba ambient{0.4f, 0.4f, 0.45f, 1};

  void OnEnable() override;
  void OnDisable() override;
};
