#pragma once
#include "platform/scene/behaviour.h"

class Text;

// Shows which campaign level is being played ("Level 3"). A level played on its own, outside
// the campaign, has no number: the label hides.
class LevelLabel : public Behaviour {
 public:
  COMPONENT_TYPE(LevelLabel, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;

  // Authored.
  Text* label = nullptr;
  std::string format = "Level %d";  // %d: the level's number
};
