#pragma once
#include "platform/core/math.h"
#include "platform/scene/component.h"

// Distance fog toward a gradient sky, for the cameras that draw the screen (never into a
// target: what the game reads back stays unfogged). The sky is drawn where nothing else is,
// from the horizon colour straight ahead to the zenith colour overhead; a surface fades into
// the sky's colour behind it between start and end (world units from the camera).
class Fog : public Component {
 public:
  COMPONENT_TYPE(Fog, Component)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  Rgba horizon{0.86f, 0.92f, 0.98f, 1};
  Rgba zenith{0.42f, 0.66f, 0.94f, 1};
  float start = 40;
  float end = 140;

  void OnEnable() override;
  void OnDisable() override;
};
