/*
 * Plays a level until the runner has shot and the run has failed, asks for the next one, and
 * checks that the reloaded world carries nothing over. The test does the main loop's part itself:
 * it feeds input, takes the scene request, drops the old world and loads again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/level/scene_list.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/player/run_fixture.h"

namespace {

namespace fs = std::filesystem;
using run_fixture::Level;
using run_fixture::Target;

TEST(Reload, NextRestartsTheLevelFromItsAuthoredState) {
  RegisterGameTypes();
  const fs::path file = fs::temp_directory_path() / "flow_reload_level.json";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(file) << Level("", Target("T", 20));
  Engine engine;
  SceneList scenes({file.string()});
  std::unique_ptr<World> world = scenes.Load(0, engine);
  ASSERT_TRUE(world) << testing::PrintToString(scenes.Errors());

  InputState input;
  for (int i = 0; i < 40; ++i) {
    engine.input.BeginFrame(input, run_fixture::kDt);
    world->Tick(run_fixture::kDt);
  }
  ASSERT_GT(PlayerMovement::instance(*world)->bulletContainer->ChildCount(), 0) << "the runner has shot";
  GameManager::instance(*world)->GameCompleted(false, 0);
  for (int i = 0; i < 30; ++i) world->Tick(run_fixture::kDt);
  ASSERT_TRUE(UIManager::instance(*world)->failGroup->Object().ActiveSelf());

  // Next leaves its request in the engine, and the old world lives on until the reset below.
  UIManager::instance(*world)->Next();
  EXPECT_EQ(engine.requestedScene, 0);
  engine.requestedScene = -1;
  world.reset();  // the main loop drops the old level before it loads the new one
  world = scenes.Load(0, engine);
  ASSERT_TRUE(world);
  fs::remove(file);

  // Looked up again, since pointers into the old world died with it.
  PlayerMovement* runner = PlayerMovement::instance(*world);
  ASSERT_TRUE(runner && GameManager::instance(*world) && UIManager::instance(*world));
  EXPECT_EQ(&runner->GetWorld(), world.get());
  EXPECT_EQ(GameManager::instance(*world)->gameState, GameState::Playing);
  EXPECT_EQ(GameManager::instance(*world)->curDressInd, 0);
  EXPECT_FALSE(UIManager::instance(*world)->failGroup->Object().ActiveSelf());
  // One frame lets the new runner's set-up run before its fields are checked.
  world->Tick(run_fixture::kDt);
  EXPECT_TRUE(runner->inactiveBullets.empty());
  EXPECT_TRUE(runner->followPlayers.empty());
  EXPECT_EQ(runner->bulletContainer->ChildCount(), 0);
  EXPECT_EQ(runner->bullColInd, 0);
  EXPECT_EQ(runner->clothData.curSpeed, 2) << "the set-up starts again from the authored rate";
}

}  // namespace
