// The simulated players play through the input state alone: their recorded input replays the
// same run without them, and a call that hands them the world changes nothing in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/dump/game_dump.h"
#include "game/game_types.h"
#include "platform/level/scene_dump.h"
#include "runner_delegate.h"
#include "sim_player.h"

namespace fs = std::filesystem;

namespace {

AppOptions Options(const std::string& level) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/" + level;
  o.headless = true;
  o.backend = "none";
  o.maxSeconds = 240;
  o.liveReload = "never";
  return o;
}

// The runner's own delegate (its figures and digest), with a simulated player's hand.
class Played : public RunnerDelegate {
 public:
  Played(const AppOptions& o, const PlayerModel& model, uint64_t seed, bool checkWorld = false)
      : RunnerDelegate(o, false, false), player(model, seed), checkWorld_(checkWorld) {}
  void OnLevelLoaded(World& world) override {
    RunnerDelegate::OnLevelLoaded(world);
    player.Reset();
  }
  void BeforeFrame(World& world, InputState& state) override {
    // Every few frames, the whole scene before and after the player looks at it.
    if (checkWorld_ && frames_++ % 45 == 0) {
      const nlohmann::json before = DumpWorld(world), game = DumpGame(world);
      player.Play(world, state);
      if (DumpWorld(world) != before || DumpGame(world) != game) changedWorld = true;
      return;
    }
    player.Play(world, state);
  }
  SimPlayer player;
  bool changedWorld = false;

 private:
  bool checkWorld_;
  int frames_ = 0;
};

struct Case {
  const char* model;
  const char* level;
  uint64_t seed;
};

class PlayerInput : public ::testing::TestWithParam<Case> {};

TEST_P(PlayerInput, RecordedInputReplaysTheSameRun) {
  const Case c = GetParam();
  const fs::path file = fs::temp_directory_path() / (std::string("players_replay_") + c.model + ".txt");
  AppOptions record = Options(c.level);
  record.seed = c.seed;
  record.recordInput = file.string();
  Played first(record, *FindModel(c.model), c.seed);
  App(record, first).Run();

  AppOptions replay = Options(c.level);
  replay.seed = c.seed;
  replay.replay = file.string();
  RunnerDelegate second(replay, false, false);
  App(replay, second).Run();
  fs::remove(file);

  EXPECT_GT(first.player.Reactions(), 5) << "the player should have noticed things and acted";
  EXPECT_GT(first.Stats().gatesPassed() + first.Stats().closetsFilled(), 0);
  EXPECT_EQ(first.Stats().digest, second.Stats().digest)
      << "the run depends on something besides the input (the game's random source, or the world changed)";
}

INSTANTIATE_TEST_SUITE_P(Models, PlayerInput,
                         ::testing::Values(Case{"skilled", "level.json", 3}, Case{"newcomer", "rush.json", 5},
                                           Case{"blind", "level.json", 7}),
                         [](const auto& info) { return std::string(info.param.model); });

TEST(PlayerInput, PlayingChangesNothingInTheWorld) {
  AppOptions o = Options("level.json");
  o.frames = 1200;  // the track, the ironing station and the way to the racks
  Played run(o, *FindModel("casual"), 2, true);
  App(o, run).Run();
  EXPECT_GT(run.player.Reactions(), 5);
  EXPECT_FALSE(run.changedWorld) << "a player's call changed the scene";
}

TEST(PlayerInput, SameSeedSameInputOtherSeedOtherInput) {
  // The player's stream is its own and seeded per run: the same seed gives the same run, and
  // another seed other reaction times.
  auto digest = [](uint64_t playerSeed) {
    AppOptions o = Options("level.json");
    o.frames = 600;
    Played run(o, *FindModel("newcomer"), playerSeed);
    App(o, run).Run();
    return run.Stats().digest;
  };
  EXPECT_EQ(digest(11), digest(11));
  EXPECT_NE(digest(11), digest(12));
}

}  // namespace
