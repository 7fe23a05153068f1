// Whole runs of the shipped levels (the default level and the second one, rush) through the
// real main loop, as the runner executable plays them: the autopilot to the success panel, a
// replay, a death, the reload button. Every level that ships must pass all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "game/racks/end_area.h"
#include "game/racks/outfit_ledger.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/racks_manager.h"
#include "game/score/run_score.h"
#include "game/score/score_keeper.h"
#include "game/track/track_fairness.h"
#include "platform/level/level_loader.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "runner_delegate.h"

namespace fs = std::filesystem;

namespace {

AppOptions Options(const char* backend, const std::string& level) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/" + level;
  o.headless = true;
  o.backend = backend;
  o.maxSeconds = 240;
  return o;
}

// The runner's delegate, with the checks of every frame on top.
class Watcher : public RunnerDelegate {
 public:
  using RunnerDelegate::RunnerDelegate;
  void AfterFrame(World& world) override {
    RunnerDelegate::AfterFrame(world);
    const OutfitManager* inventory = OutfitManager::instance;
    const RacksManager* racks = RacksManager::instance;
    if (inventory && inventory->IsIn(world) && racks && racks->IsIn(world)) {
      const std::string fault = ValidateOutfitLedger(*inventory, racks->rackHandlers);
      if (!fault.empty() && ledgerFault.empty()) ledgerFault = fault;
    }
    if (EndArea::instance && EndArea::instance->IsIn(world) && EndArea::instance->confettiFX &&
        EndArea::instance->confettiFX->IsPlaying())
      confetti = true;
  }
  std::string ledgerFault;
  bool confetti = false;
};

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, AutopilotReachesTheSuccessPanelHavingUsedEveryPart) {
  const AppOptions options = Options("auto", GetParam());
  Watcher run(options, true, false);
  App app(options, run);
  ASSERT_EQ(app.Run(), 0) << "the autopilot did not reach the success panel";
  const RunStats& s = run.Stats();
  EXPECT_GE(s.closetsFilled(), 1);
  EXPECT_GE(s.gatesPassed(), 1);
  int typesHung = 0;
  for (int n : s.hungByType) typesHung += n > 0 ? 1 : 0;
  EXPECT_GE(typesHung, 3);
  EXPECT_GT(s.outfitsHung, 0);
  EXPECT_GE(s.garmentsIroned, 1) << "no garment shows pressed pixels";
  EXPECT_TRUE(run.confetti);
  EXPECT_EQ(run.ledgerFault, "") << "an outfit was lost or counted twice";
  // The game's own count, which the panel shows, agrees with what the observer saw.
  const ScoreKeeper* k = ScoreKeeper::instance;
  ASSERT_TRUE(k && app.CurrentWorld() && k->IsIn(*app.CurrentWorld()));
  EXPECT_EQ(k->Points(), RunScore::Points({s.closetsFilled(), s.gatesPassed(), s.outfitsHung, s.garmentsIroned}));
  EXPECT_GE(k->Stars(true), 1);
  const World& world = *app.CurrentWorld();
  const Text* score = world.Find("/Level/UI/SuccessPanel/Score")->GetComponent<Text>();
  EXPECT_EQ(score->text, "SCORE " + std::to_string(k->Points()));
}

TEST_P(ShippedLevel, ReplayingARecordedRunGivesItsDigest) {
  const fs::path file = fs::temp_directory_path() / ("e2e_replay_input_" + GetParam() + ".txt");
  AppOptions record = Options("none", GetParam());
  record.frames = 900;  // thirty seconds of the run
  record.recordInput = file.string();
  RunnerDelegate first(record, true, false);
  {
    App app(record, first);
    app.Run();
  }
  AppOptions replay = Options("none", GetParam());
  replay.frames = 900;
  replay.replay = file.string();
  RunnerDelegate second(replay, false, false);
  {
    App app(replay, second);
    app.Run();
  }
  fs::remove(file);
  EXPECT_GT(first.Stats().closetsFilled(), 0) << "the recorded stretch should have done something";
  EXPECT_EQ(first.Stats().digest, second.Stats().digest);
}

// With no steering the runner keeps to its lane; a hazard put there ends the run.
class HazardInTheWay : public RunnerDelegate {
 public:
  using RunnerDelegate::RunnerDelegate;
  void OnLevelLoaded(World& world) override {
    RunnerDelegate::OnLevelLoaded(world);
    if (SceneObject* spikes = world.Find("/Hazards/Spikes1")) spikes->Node().SetPosition({0, 0.3f, 20});
  }
  void AfterFrame(World& world) override {
    RunnerDelegate::AfterFrame(world);
    const float t = world.Time().timeSinceLevelLoad;
    if (deathTime < 0 && GameManager::instance->gameState == GameState::Failed) deathTime = t;
    const CanvasGroup* fail = UIManager::instance->failGroup;
    if (panelTime < 0 && fail && fail->Object().ActiveInHierarchy()) panelTime = t;
  }
  float deathTime = -1, panelTime = -1;
};

TEST_P(ShippedLevel, AHazardFailsTheRunAndTheFailurePanelFollowsThreeSecondsLater) {
  const AppOptions options = Options("none", GetParam());
  HazardInTheWay run(options, false, false);
  App app(options, run);
  EXPECT_NE(app.Run(), 0);
  ASSERT_GT(run.deathTime, 0) << "the runner never met the hazard";
  EXPECT_NEAR(run.panelTime - run.deathTime, 3.0f, 0.1f);
  // The panel says what ended the run and how far it got, beside its Retry button.
  const World& world = *app.CurrentWorld();
  EXPECT_EQ(world.Find("/Level/UI/FailPanel/Cause")->GetComponent<Text>()->text, "Hit by spikes");
  const std::string way = world.Find("/Level/UI/FailPanel/WayLabel")->GetComponent<Text>()->text;
  EXPECT_NE(way.find("% of the way"), std::string::npos) << way;
  EXPECT_NE(way, "0% of the way") << "the runner had come 20 along";
  EXPECT_TRUE(world.Find("/Level/UI/FailPanel/RetryButton")->ActiveInHierarchy());
}

TEST_P(ShippedLevel, TheSuccessPanelsButtonReloadsTheLevelInPlaying) {
  const AppOptions options = Options("none", GetParam());
  RunnerDelegate run(options, true, true);
  App app(options, run);
  app.Run();
  EXPECT_EQ(run.Loads(), 2);
  World* world = app.CurrentWorld();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(GameManager::instance && GameManager::instance->IsIn(*world));
  EXPECT_EQ(GameManager::instance->gameState, GameState::Playing);
  // The first run's score is the level's best after the reload.
  ASSERT_TRUE(ScoreKeeper::instance && ScoreKeeper::instance->IsIn(*world));
  EXPECT_GT(ScoreKeeper::instance->BestPoints(), 0);
  EXPECT_GE(ScoreKeeper::instance->BestStars(), 1);
}

TEST_P(ShippedLevel, LoadsWithNoHazardHiddenBehindAGateClosetOrCut) {
  const AppOptions options = Options("none", GetParam());
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, options.level)) << loader.Errors()[0];
  EXPECT_EQ(TrackFairness::Check(world), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("level.json", "rush.json"),
                         [](const auto& info) { return info.param == "level.json" ? std::string("Default") : std::string("Rush"); });

}  // namespace
