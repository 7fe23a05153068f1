#include "finish_fixture.h"
#include "game/player/player_movement.h"
#if __has_include("game/track/spawn_controller.h")
#include "game/track/spawn_controller.h"

namespace {

// The end zone with a runner and a spawner that only hold data: the test moves them.
class EndAreaTest : public FinishTest {
 protected:
  void SetUp() override {
    MakeSequence();
    MakeRack("Rack", 2, {OutfitType::TShirt});
    Gather(OutfitType::TShirt);
    end->platformOffsetZ = 5;
    end->playerOffset = 2;
    end->Node().SetPosition(Vec3(1, 2, 0));
    Load();
    spawner = world.AddComponent<SpawnController>(*world.CreateObject("Spawner"));
    spawner->nextPos = Vec3(0, 0, 100);
    end->platformSpawner = spawner;
    runner = world.AddComponent<PlayerMovement>(*world.CreateObject("Runner"));
    runner->ClaimInstance();
  }
  void RunnerAt(float z) { runner->Node().SetPosition(Vec3(0, 0, z)); }

  SpawnController* spawner = nullptr;
  PlayerMovement* runner = nullptr;
};

TEST_F(EndAreaTest, RunEndsOnlyOnceTheRunnerIsStrictlyPastTheEnd) {
  RunnerAt(103);
  Tick();
  EXPECT_EQ(end->Node().Position(), Vec3(1, 2, 105));
  EXPECT_FLOAT_EQ(end->EndPlayerPos(), 103);
  EXPECT_EQ(gm->gameState, GameState::Playing);

  RunnerAt(103.01f);
  Tick();
  EXPECT_EQ(gm->gameState, GameState::Completed);
  EXPECT_TRUE(gm->normalCam->ActiveSelf());  // the cameras switch one frame later
  EXPECT_FALSE(end->fillCam->ActiveSelf());

  spawner->nextPos.z = 200;  // no longer followed
  Tick();
  EXPECT_FALSE(gm->normalCam->ActiveSelf());
  EXPECT_TRUE(end->fillCam->ActiveSelf());
  EXPECT_EQ(gm->gameState, GameState::FillRack);
  EXPECT_EQ(end->Node().Position().z, 105);
  EXPECT_EQ(ui->outfitContainer->ChildCount(), 1);
}

TEST_F(EndAreaTest, FollowsTheSpawnerInTheSameFrame) {
  RunnerAt(110);
  spawner->nextPos.z = 120;  // set before the first frame: the starting 0 is never used
  Tick();
  EXPECT_EQ(end->Node().Position().z, 125);
  EXPECT_EQ(gm->gameState, GameState::Playing);
  spawner->nextPos.z = 104;
  Tick();
  EXPECT_EQ(gm->gameState, GameState::Completed);
  EXPECT_TRUE(end->EndStarted());
}

TEST_F(EndAreaTest, AFailedRunNeverReachesTheFinish) {
  RunnerAt(50);
  Tick();
  gm->gameState = GameState::Failed;
  spawner->nextPos.z = 10;  // not followed once the run has failed
  Tick(3);
  EXPECT_EQ(gm->gameState, GameState::Failed);
  EXPECT_FALSE(end->EndStarted());
}

}  // namespace
#endif
