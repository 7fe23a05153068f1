#include "game/tools/cap_screen_shot.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/world.h"

CapScreenShot::SaveScreen CapScreenShot::saveScreen = nullptr;

std::string CapScreenShot::FileName(int width, int height, float gameTime) {
  const auto hundredths = static_cast<long long>(std::floor(gameTime * 100.0f));
  return std::to_string(width) + "X" + std::to_string(height) + " " + std::to_string(hundredths) + ".png";
}

void CapScreenShot::OnUpdate() {
  Engine& engine = GetWorld().GetEngine();
  // Only the frame the key goes down: holding it saves one file.
  if (!engine.input.GetKeyDown(Key::C)) return;
  const std::string name = FileName(engine.screenWidth, engine.screenHeight, GetWorld().Time().time);
  if (!saveScreen) {
    logging::Warn("No screen capture available: " + name + " not saved");
    return;
  }
  if (!saveScreen(engine, name)) logging::Warn("Screenshot " + name + " could not be saved");
}
