// Feeds arbitrary bytes to the level loader as a level file and, when they load, runs a short
// headless stretch of the level with scripted input, so that a file the loader accepts can
// never crash a behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game_types.h"
#include "platform/core/log.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

namespace {
constexpr int kFrames = 90;  // three seconds of play at the headless frame rate
constexpr float kDt = 1.0f / 30.0f;
std::string g_log;  // the behaviours' log lines would flood the fuzzer's output
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterGameTypes();
  logging::Capture(&g_log);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_log.clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Engine engine;
  engine.random.Seed(size);
  World world(engine);
  LevelLoader loader;
  // Relative asset paths resolve inside the real default level's folder, read-only.
  if (!loader.LoadText(world, text, "fuzz.json", "levels/default")) return 0;
  InputState state;
  for (int frame = 0; frame < kFrames; ++frame) {
    // A finger that drags left and right and lifts now and then.
    state.pointerDown = (frame / 20) % 2 == 0;
    state.pointer = {270.0f + 200.0f * static_cast<float>((frame % 40) - 20) / 20.0f, 300.0f};
    engine.input.BeginFrame(state, kDt);
    world.Tick(kDt);
    if (engine.requestedScene >= 0) break;  // a reload is the main loop's business
  }
  return 0;
}
