// A designer edits the default level while it runs: live reload first checks the edit in a
// world of its own, which must leave the running level's instances alone. With --keep-position
// the runner goes on from where it was; without, it starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/feedback/pop_labels.h"
#include "game/feedback/screen_fx.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "game/racks/end_area.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/racks_manager.h"
#include "game/score/score_keeper.h"
#include "game/sound/sound_board.h"
#include "game/feedback/particle_spawner.h"
#include "platform/app/app.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"

namespace {

namespace fs = std::filesystem;

float RunnerZ(App& app) {
  const PlayerMovement* runner = PlayerMovement::instance(*app.CurrentWorld());
  return runner ? runner->Node().Position().z : -1;
}

// Each level-wide instance of the running world, by name, with the world it lives in.
template <class T>
void ExpectOwn(const World& world, const char* name) {
  const T* t = T::instance(world);
  ASSERT_NE(t, nullptr) << name;
  EXPECT_EQ(&t->GetWorld(), &world) << name;
}

void ExpectInstancesOf(const World& world) {
  ExpectOwn<GameManager>(world, "GameManager");
  ExpectOwn<PlayerMovement>(world, "PlayerMovement");
  ExpectOwn<UIManager>(world, "UIManager");
  ExpectOwn<ParticleSpawner>(world, "ParticleSpawner");
  ExpectOwn<OutfitManager>(world, "OutfitManager");
  ExpectOwn<RacksManager>(world, "RacksManager");
  ExpectOwn<EndArea>(world, "EndArea");
  ExpectOwn<SoundBoard>(world, "SoundBoard");
  ExpectOwn<ScoreKeeper>(world, "ScoreKeeper");
  ExpectOwn<PopLabels>(world, "PopLabels");
  ExpectOwn<ScreenFx>(world, "ScreenFx");
}

struct KeepCase {
  const char* name;
  bool keep;
};

class LiveReloadKeep : public testing::TestWithParam<KeepCase> {};

TEST_P(LiveReloadKeep, TheRunnerGoesOnOrStartsAgainAndTheInstancesStayTheRunningWorlds) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  RegisterGameTypes();
  const fs::path dir = fs::temp_directory_path() / (std::string("live_reload_keep_") + GetParam().name);
  fs::remove_all(dir);
  fs::copy(fs::path(SOURCE_DIR) / "levels/default", dir, fs::copy_options::recursive);
  const fs::path part = dir / "parts/sound.json";
  std::string text;
  {
    std::ifstream in(part);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }

  AppOptions options;
  options.level = (dir / "level.json").string();
  options.backend = "none";
  options.liveReload = "always";
  options.keepPosition = GetParam().keep;
  options.width = 54;
  options.height = 96;
  RunnerDelegate delegate(options, true, false);
  App app(options, delegate);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Step());
  const float startZ = RunnerZ(app);
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(app.Step());
  const float reachedZ = RunnerZ(app);
  ASSERT_GT(reachedZ, startZ + 10) << "the runner has gone some way";

  // An edit that passes its check: the level loads again.
  std::ofstream(part) << text << " ";
  ASSERT_TRUE(app.Step());
  ASSERT_EQ(delegate.Loads(), 2);
  const float expected = GetParam().keep ? reachedZ : startZ;
  // The frame after the reload moves the runner on by one step.
  EXPECT_GE(RunnerZ(app), expected);
  EXPECT_NEAR(RunnerZ(app), expected, 1.0f);
  ExpectInstancesOf(*app.CurrentWorld());

  // A broken edit: its check fails and the running level stays as it was.
  const World* running = app.CurrentWorld();
  const GameManager* gm = GameManager::instance(*running);
  const PlayerMovement* runner = PlayerMovement::instance(*running);
  std::ofstream(part) << "{\"objects\": [";
  ASSERT_TRUE(app.Step());
  EXPECT_EQ(app.CurrentWorld(), running);
  EXPECT_EQ(delegate.Loads(), 2);
  ExpectInstancesOf(*running);
  EXPECT_EQ(GameManager::instance(*running), gm);
  EXPECT_EQ(PlayerMovement::instance(*running), runner);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("refused"), std::string::npos) << err;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(KeepPosition, LiveReloadKeep,
                         testing::Values(KeepCase{"kept", true}, KeepCase{"not_kept", false}),
                         [](const testing::TestParamInfo<KeepCase>& i) { return std::string(i.param.name); });

}  // namespace
