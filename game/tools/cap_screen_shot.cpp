/*
 * Saves the screen to a numbered PNG on a key press; a failed capture only logs a warning and play
 * goes on.
 */
#include "game/tools/cap_screen_shot.h"

#include <cmath>

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

std::string CapScreenShot::FileName(int width, int height, float gameTime) {
  // Rounds down: 3.789 seconds gives 378. Two captures of one size within the same hundredth of
  // game time get the same name.
  const auto hundredths = static_cast<long long>(std::floor(gameTime * 100.0f));
  return std::to_string(width) + "X" + std::to_string(height) + " " + std::to_string(hundredths) + ".png";
}

void CapScreenShot::OnUpdate() {
  Engine& engine = EngineOf(GetWorld());
  // Only the frame the key goes down: holding it saves one file.
  if (!engine.input.GetKeyDown(Key::C)) return;
  const std::string name = FileName(engine.screenWidth, engine.screenHeight, TimeOf(GetWorld()).time);
  std::string error;
  if (!Screenshot::Capture(engine, name, &error)) logging::Warn("Screenshot " + name + " not saved: " + error);
}
