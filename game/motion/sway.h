#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// A gentle sway about axis once the node holds something: startDelay seconds after it first
// has a child (a garment hung on a rack's hanger, which arrives with a swing of its own), it
// rocks by up to angle degrees every period seconds, fading in over one period (from
// rest, so the hand-over is smooth). Each node
// takes its phase from its position, so a row does not move in step. Only the node's own
// rotation changes.
class Sway : public Behaviour {
 public:
  COMPONENT_TYPE(Sway, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnUpdate() override;

  Vec3 axis{1, 0, 0};
  float angle = 5;
  float period = 2.2f;
  float startDelay = 1.2f;

  // Seconds since the node first held something, or -1.
  float Held() const { return held_; }

 private:
  float held_ = -1;
  float phase_ = 0;
};
