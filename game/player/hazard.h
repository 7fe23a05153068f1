#pragma once
#include <string>

#include "platform/scene/behaviour.h"

// A trigger volume that kills the runner: the first time the object tagged "Player" enters it
// during the run, it calls PlayerMovement::Die. A run that is already over (finished or
// failed) is not failed again, so two hazards met in one step kill the runner once.
class Hazard : public Behaviour {
 public:
  COMPONENT_TYPE(Hazard, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnTriggerEnter(Collider& other) override;

  bool Fired() const { return fired_; }

  // Authored: what the failure panel says ended the run.
  // The shipped levels' hazards are spikes; a level with others names them.
  std::string cause = "Hit by spikes";

 private:
  bool fired_ = false;
};
