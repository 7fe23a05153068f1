#include <gtest/gtest.h>

#include "game/dump/game_dump.h"
#include "game/game_types.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "platform/level/level_loader.h"
#include "platform/scene/scene_object.h"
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
  PlayerMovement* runner = PlayerMovement::instance(world);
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

// What a new player who does not touch the screen sees: the steering hint stays up, since the
// runner was never steered; the first closet's hint comes as the closet nears and goes once
// the runner's own shots have filled it or the runner has passed it.
TEST(DefaultLevel, TheFirstClosetsHintComesAndGoesWhileTheSteeringHintWaitsForASteer) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  // The spikes stand where the seed puts them; this player must live to see the closets.
  world.Find("/Hazards")->SetActive(false);
  SceneObject* closetLine = world.Find("/HudUI/ClosetHint/Caption");
  SceneObject* steerHint = world.Find("/HudUI/StartHint");
  ASSERT_TRUE(closetLine && steerHint);
  InputState none;
  int shownFrames = 0;
  bool goneAfterShown = false;
  for (int i = 0; i < 450; ++i) {
    engine.input.BeginFrame(none, 1.0f / 30.0f);
    world.Tick(1.0f / 30.0f);
    if (closetLine->ActiveSelf()) ++shownFrames;
    else if (shownFrames > 0) goneAfterShown = true;
  }
  EXPECT_GT(shownFrames, 15);
  EXPECT_TRUE(goneAfterShown);
  EXPECT_FALSE(closetLine->ActiveSelf());
  EXPECT_TRUE(steerHint->ActiveSelf());
}

}  // namespace
