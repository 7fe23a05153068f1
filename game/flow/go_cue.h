#pragma once
#include "platform/scene/behaviour.h"

// A short "go" on the player's first steer of the run: the Go sound (with the vibration its
// cue gives, on a phone). A steer is a steering key or a finger that moves sideways by at
// least minDrag pixels in a frame while the run is on; a tap that does not move is not one.
// After it the object switches itself off for the rest of the level.
class GoCue : public Behaviour {
 public:
  COMPONENT_TYPE(GoCue, Behaviour)
  void Reflect(Reflector& r) override;
  void OnUpdate() override;

  float minDrag = 2;  // screen pixels in one frame
};
