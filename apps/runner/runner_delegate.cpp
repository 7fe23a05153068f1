#include "runner_delegate.h"

#include <cstdio>

#include "game/flow/game_dump.h"
#include "platform/scene/world.h"

void RunnerDelegate::OnLevelLoaded(World& world) {
  ++loads_;
  std::printf("loaded %s (%zu objects)\n", options_.level.c_str(), world.Objects().size());
}

void RunnerDelegate::AfterFrame(World& world) {
  const int frame = world.Time().frameCount;
  if (frame % 300 == 0)
    std::printf("t=%.1fs frame %d, %zu behaviours updating\n", world.Time().timeSinceLevelLoad, frame,
                world.UpdateListSize());
}

nlohmann::json RunnerDelegate::GameDump(World& world) {
  return DumpGame(world);
}

int RunnerDelegate::Summary(World& world) {
  std::printf("game time: %.2f\n", world.Time().timeSinceLevelLoad);
  std::printf("frames: %d\n", world.Time().frameCount);
  return 0;
}
