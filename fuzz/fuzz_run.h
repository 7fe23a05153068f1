#pragma once
// One fuzz input: the bytes as a level file and, when they load, a short headless stretch of
// the level with scripted input. Shared by the fuzz target and the regression test of the
// inputs it has found, so that both run exactly this.
#include <string>

#include "platform/input/input.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

namespace fuzz_run {

constexpr int kFrames = 90;       // three seconds of play at the headless frame rate
constexpr int kLongFrames = 240;  // eight seconds: levels that mostly load (level_patch_fuzz)
constexpr float kDt = 1.0f / 30.0f;

// Relative asset paths resolve in folder, read-only. True when the level loaded and ran.
inline bool LoadAndRun(const std::string& text, const std::string& folder, int frames = kFrames) {
  Engine engine;
  engine.random.Seed(text.size());
  World world(engine);
  LevelLoader loader;
  if (!loader.LoadText(world, text, "fuzz.json", folder)) return false;
  InputState state;
  for (int frame = 0; frame < frames; ++frame) {
    // A finger that drags left and right and lifts now and then.
    state.pointerDown = (frame / 20) % 2 == 0;
    state.pointer = {270.0f + 200.0f * static_cast<float>((frame % 40) - 20) / 20.0f, 300.0f};
    engine.input.BeginFrame(state, kDt);
    world.Tick(kDt);
    if (engine.requestedScene >= 0) break;  // a reload is the main loop's business
  }
  return true;
}

}  // namespace fuzz_run
