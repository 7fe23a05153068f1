#include <gtest/gtest.h>

#include "game/flow/game_dump.h"
#include "game/game_types.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

namespace {

// The shipped level plays without input: the runner runs straight and shoots at its targets.
TEST(DefaultLevel, TenSecondsOfRunningAdvanceTheRunnerAndFillThePool) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  // A runner that never steers meets the hazards the seed puts in the middle; this run is about
  // running and shooting.
  world.Find("/Hazards")->SetActive(false);
  PlayerMovement* runner = PlayerMovement::instance;
  ASSERT_TRUE(runner);
  const Vec3 start = runner->Node().Position();
  InputState none;
  for (int i = 0; i < 300; ++i) {
    engine.input.BeginFrame(none, 1.0f / 30.0f);
    world.Tick(1.0f / 30.0f);
  }
  EXPECT_NEAR(runner->Node().Position().z - start.z, 10 * runner->verSpeed, 1e-2f);
  EXPECT_EQ(runner->Node().Position().x, start.x);
  int bullets = 0;
  for (const auto& o : world.Objects())
    if (!o->IsTemplate() && o->GetComponent<ClothBullet>()) ++bullets;
  EXPECT_GT(bullets, 0);
  EXPECT_EQ(DumpGame(world)["state"], "Playing");
}

}  // namespace
