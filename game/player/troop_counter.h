#pragma once
#include <string>

#include "platform/scene/behaviour.h"

class Text;

// The size of the runner's troop as a label (prefix, then the number), rewritten only when the
// number changes. It shows only while the run is on: when the run ends it hides its object.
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

 private:
  int shown_ = -1;
};
