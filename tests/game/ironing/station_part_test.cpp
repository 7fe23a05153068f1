#include <gtest/gtest.h>


#include "game/dump/game_dump.h"
#include "game/game_types.h"
#include "game/ironing/ironing_dump.h"
#include "game/ironing/interaction_area.h"
#include "game/ironing/ironing_controller.h"
#include "game/ironing/ironing_dress.h"
#include "game/player/player_movement.h"
#include "platform/level/level_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/scene/world.h"
#include "headless_gpu.h"

namespace {

// Played without input, the runner reaches the station, rides the iron straight over its
// garments and runs on past the exit. With a GPU the strokes show in every garment.
TEST(StationPart, ARunWithoutInputCrossesTheStationAndIronsEveryGarment) {
  RegisterGameTypes();
  std::string why;
  std::unique_ptr<GpuDevice> gpu = MakeHeadlessGpu(why);
  Engine engine;
  engine.gpu = gpu.get();
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  // A runner that never steers meets the track's centre rows; this run is about the station.
  world.Find("/Hazards")->SetActive(false);
  auto* area = world.Find("/Ironing")->GetComponent<InteractionArea>();
  PlayerMovement* runner = PlayerMovement::instance(world);
  ASSERT_TRUE(area && runner);
  const InputState none;
  engine.input.BeginFrame(none, 1.0f / 30.0f);
  world.Tick(1.0f / 30.0f);
  const Vec3 shirt = world.Find("/Ironing/Shirt")->Node().Position();
  ASSERT_TRUE(PhysicsOf(world).Raycast(shirt + Vec3(0, 1, 0), Vec3(0, -1, 0), 2, area->ironBox->ironingDressLayer))
      << "the garments must lie on the iron's garment layer";
  const float exitZ = area->Node().TransformPoint(area->playerExitPt).z;
  for (int i = 0; i < 30 * 60 && runner->Node().Position().z < exitZ + 5; ++i) {
    engine.input.BeginFrame(none, 1.0f / 30.0f);
    world.Tick(1.0f / 30.0f);
  }
  ASSERT_TRUE(area->zoomCompleted);
  EXPECT_FALSE(runner->ironControlled);
  EXPECT_GT(runner->Node().Position().z, exitZ);
  for (const char* name : {"Shirt", "Dress", "Skirt"}) {
    SCOPED_TRACE(name);
    auto* dress = world.Find(std::string("/Ironing/") + name)->GetComponent<IroningDress>();
    // Let go with a read-back of its own, which its material shows.
    ASSERT_NE(dress->transTex, nullptr);
    EXPECT_EQ(dress->transTex, &dress->ReadBackTexture());
    EXPECT_EQ(dress->dressMat->GetTexture("_TransTex"), dress->transTex);
    if (gpu) {
      EXPECT_TRUE(HasPressedPixels(*dress->transTex));
    }
  }
  // Without a GPU nothing is drawn, so nothing is pressed.
  EXPECT_EQ(DumpGame(world)["garmentsIroned"], gpu ? 3 : 0);
}

}  // namespace
