#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class RectTransform;

// The first thing a new player sees: a caption and a hand that swings sideways, as a finger
// drags, until the player has steered: the runner has gone steerDistance sideways from where it
// started (by a drag or the keys; a press that does not steer teaches nothing yet). Then, or
// when the run ends, it hides its object for the rest of the level, so it costs nothing
// afterwards.
class StartHint : public Behaviour {
 public:
  COMPONENT_TYPE(StartHint, Behaviour)
  void Reflect(Reflector& r) override;
  void OnStart() override;
  void OnUpdate() override;

  // Authored.
  RectTransform* hand = nullptr;  // swung about its authored position
  float handTravel = 150;         // canvas units either side
  float handPeriod = 1.6f;        // seconds of one swing there and back
  float steerDistance = 0.5f;     // world units sideways that count as having steered

 private:
  Vec2 handHome_{0, 0};
  float shownSince_ = 0;
  float startX_ = 0;
};
