#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Text;

// The size of the runner's troop as a label (prefix, then the number), rewritten only when the
// number changes; the badge (this object) pops to pulse times its size and back in
// pulseSeconds when the troop grows. It shows only while the run is on: when the run ends it
// hides its object.
class TroopCounter : public Behaviour {
 public:
  COMPONENT_TYPE(TroopCounter, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  // Authored.
  Text* label = nullptr;
  std::string prefix;
  float pulse = 1.3f;
  float pulseSeconds = 0.35f;

 private:
  void Pulse();
  int shown_ = -1;
  float pulseAge_ = -1;  // seconds into the pulse; below 0 none
  Vec3 restScale_{1, 1, 1};
};
