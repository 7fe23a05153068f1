#pragma once
#include "platform/scene/behaviour.h"

class ThirdPersonFollow;

// The point the run's camera follows and looks at: the runner, drawn sideways toward the
// troop's line beside the track while a member runs there, so that the troop runs on screen
// beside the runner rather than out of the picture; never so far that the runner leaves it
// (maxShift). When the runner is farther than fitWidth from the troop's line, the camera
// (follow) also draws back by zoom per unit beyond. It eases there and back over easeSeconds.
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
  ThirdPersonFollow* follow = nullptr;  // the run camera's body; none: no drawing back
  float fitWidth = 6;        // runner to troop line, in world units, that the shot holds as it is
  float zoom = 1;            // camera distance added per unit beyond fitWidth

 private:
  float shift_ = 0;  // the current sideways shift from the runner
  float back_ = 0;   // the current distance added to the camera's
  float baseDistance_ = 0;
};
