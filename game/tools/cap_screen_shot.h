#pragma once
#include <string>

#include "platform/scene/behaviour.h"

struct Engine;

// Saves a screenshot when the C key goes down, named from the screen size and the game time.
class CapScreenShot : public Behaviour {
 public:
  COMPONENT_TYPE(CapScreenShot, Behaviour)
  void OnUpdate() override;

  // "<width>X<height> <hundredths of a second of game time>.png", e.g. "1080X1920 1234.png".
  // Built from numbers only, so it never carries a folder or anything from outside.
  static std::string FileName(int width, int height, float gameTime);

  // The platform's screen capture: saves the current picture of the screen as a PNG file of
  // this name inside the engine's screenshot folder; false when it could not. Set where the
  // GPU device is made; while it is null the key only logs that nothing was saved.
  using SaveScreen = bool (*)(Engine& engine, const std::string& fileName);
  static SaveScreen saveScreen;
};
