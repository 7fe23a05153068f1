#pragma once
#include <string>

#include "platform/scene/behaviour.h"

// Saves a screenshot when the C key goes down, named from the screen size and the game time,
// through the engine's screen capture (into the screenshot folder the runner was given).
class CapScreenShot : public Behaviour {
 public:
  COMPONENT_TYPE(CapScreenShot, Behaviour)
  void OnUpdate() override;

  // "<width>X<height> <hundredths of a second of game time>.png", e.g. "1080X1920 1234.png".
  // Built from numbers only, so it never carries a folder or anything from outside.
  static std::string FileName(int width, int height, float gameTime);
};
