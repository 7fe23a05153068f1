#pragma once
#include "platform/scene/behaviour.h"

// The point the run's camera follows and looks at: the runner, drawn sideways toward the
// troop's line beside the track once the troop has a member, so that the troop runs on screen
// beside the runner rather than out of the picture; never so far that the runner leaves it
// (maxShift). It eases there and back over easeSeconds.
class TroopFraming : public Behaviour {
 public:
  COMPONENT_TYPE(TroopFraming, Behaviour)
  void Reflect(Reflector& r) override;
  void OnStart() override;
  void OnUpdate() override;

  // Authored.
  float pull = 0.45f;        // 0: the runner; 1: the troop's line
  float easeSeconds = 0.8f;  // to cover most of a change
  float maxShift = 2.6f;     // the runner stays this close to the centre of the shot at most

 private:
  float shift_ = 0;  // the current sideways shift from the runner
};
