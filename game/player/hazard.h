#pragma once
#include "platform/scene/behaviour.h"

// A trigger volume that kills the runner: the first time the object tagged "Player" enters it
// during the run, it calls PlayerMovement::Die. A run that is already over (finished or
// failed) is not failed again, so two hazards met in one step kill the runner once.
class Hazard : public Behaviour {
 public:
  COMPONENT_TYPE(Hazard, Behaviour)
  void CheckLevel(LevelCheck& check) const override;
  void OnTriggerEnter(Collider& other) override;

  bool Fired() const { return fired_; }

 private:
  bool fired_ = false;
};
