// Whole runs of the shipped levels (the default level and the second one, rush) through the
// real main loop, as the runner executable plays them: the autopilot to the success panel, a
// replay, a death, the reload button. Every level that ships must pass all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/closets/closet.h"
#include "game/flow/game_manager.h"
#include "game/gates/multiplier.h"
#include "game/player/hazard.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "game/racks/end_area.h"
#include "game/racks/outfit_ledger.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/racks_manager.h"
#include "game/score/run_score.h"
#include "game/score/score_keeper.h"
#include "game/checks/track_fairness.h"
#include "platform/level/level_loader.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world_objects.h"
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
    const OutfitManager* inventory = OutfitManager::instance(world);
    const RacksManager* racks = RacksManager::instance(world);
    if (inventory && racks) {
      const std::string fault = ValidateOutfitLedger(*inventory, racks->rackHandlers);
      if (!fault.empty() && ledgerFault.empty()) ledgerFault = fault;
    }
    if (const EndArea* end = EndArea::instance(world); end && end->confettiFX && end->confettiFX->IsPlaying())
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
  ASSERT_NE(app.CurrentWorld(), nullptr);
  const ScoreKeeper* k = ScoreKeeper::instance(*app.CurrentWorld());
  ASSERT_TRUE(k);
  EXPECT_EQ(k->Points(), RunScore::Points({s.closetsFilled(), s.gatesPassed(), s.outfitsHung, s.garmentsIroned}));
  EXPECT_GE(k->Stars(true), 1);
  const World& world = *app.CurrentWorld();
  const Text* score = world.Find("/Level/UI/SuccessPanel/Score")->GetComponent<Text>();
  EXPECT_EQ(score->text, "SCORE " + std::to_string(k->Points()));
}

TEST_P(ShippedLevel, ReplayingARecordedRunGivesItsDigest) {
  // The parameter is part of the name, as in e2e_replay_input_rush.json.txt, so the two levels'
  // tests don't share a file when run side by side.
  const fs::path file = fs::temp_directory_path() / ("e2e_replay_input_" + GetParam() + ".txt");
  AppOptions record = Options("none", GetParam());
  record.frames = 900;  // thirty seconds of the run
  record.recordInput = file.string();
  RunnerDelegate first(record, true, false);
  {
    // The inner scope destroys the first App before the replay builds its own, so the two never
    // live at once around the game's static instances.
    App app(record, first);
    app.Run();
  }
  AppOptions replay = Options("none", GetParam());
  replay.frames = 900;
  replay.replay = file.string();
  // Autopilot off: the input has to come from the file alone for equal digests to mean anything.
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
    if (deathTime < 0 && GameManager::instance(world)->gameState == GameState::Failed) deathTime = t;
    const CanvasGroup* fail = UIManager::instance(world)->failGroup;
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
  const GameManager* gm = GameManager::instance(*world);
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->gameState, GameState::Playing);
  // The first run's score is the level's best after the reload.
  const ScoreKeeper* keeper = ScoreKeeper::instance(*world);
  ASSERT_TRUE(keeper);
  EXPECT_GT(keeper->BestPoints(), 0);
  EXPECT_GE(keeper->BestStars(), 1);
}

TEST_P(ShippedLevel, LoadsWithNoHazardHiddenBehindAGateClosetOrCut) {
  const AppOptions options = Options("none", GetParam());
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, options.level)) << loader.Errors()[0];
  // No frame is ticked, so the check sees the level just as loaded. Comparing with an empty vector
  // makes a failure print the findings.
  EXPECT_EQ(TrackFairness::Check(world), std::vector<std::string>{});
}

// Every closet and gate in front of the runner, every frame: one that the pool handed out a
// second time, a gate switched off by an earlier pass, a closet out of play or one that should
// patrol and stands still would be a dead object the player runs at.
class SpentObjectWatch : public RunnerDelegate {
 public:
  using RunnerDelegate::RunnerDelegate;
  void AfterFrame(World& world) override {
    RunnerDelegate::AfterFrame(world);
    const PlayerMovement* runner = PlayerMovement::instance(world);
    if (!runner || GameManager::instance(world)->gameState != GameState::Playing) return;
    const float runnerZ = runner->Node().Position().z;
    for (const auto& o : ObjectsOf(world)) {
      if (o->IsTemplate() || o->IsDestroyed()) continue;
      auto* closet = o->GetComponent<Closet>();
      auto* gate = o->GetComponent<Multiplier>();
      if (!closet && !gate) continue;
      const bool active = o->ActiveInHierarchy();
      bool& was = active_[o.get()];
      if (active && !was) ++activations_[o.get()];
      was = active;
      if (!active || o->Node().Position().z < runnerZ + 1 || (closet && closet->released)) {
        lastX_.erase(o.get());
        continue;
      }
      ++checked;
      const auto* col = o->GetComponent<Collider>();
      std::string fault;
      // A closet's collider is off during its hop to the troop, a third of a second.
      int& off = offFrames_[o.get()];
      off = col && !col->IsEnabled() ? off + 1 : 0;
      if (activations_[o.get()] > 1) fault = "handed out again";
      else if (gate && off > 0) fault = "switched off";
      else if (closet && off > kHopFrames && !closet->released) fault = "switched off";
      else if (closet && closet->Started() && closet->isMoveable && off == 0) {
        const float x = o->Node().Position().x;
        if (auto it = lastX_.find(o.get()); it != lastX_.end() && it->second == x) fault = "not patrolling";
        lastX_[o.get()] = x;
      }
      if (!fault.empty() && faults.size() < 5) faults.push_back(o->Path() + ": " + fault);
    }
  }
  std::vector<std::string> faults;
  int checked = 0;

 private:
  std::map<const SceneObject*, bool> active_;
  std::map<const SceneObject*, int> activations_;
  std::map<const SceneObject*, float> lastX_;
  std::map<const SceneObject*, int> offFrames_;
  static constexpr int kHopFrames = 30;
};

TEST_P(ShippedLevel, AWholeRunShowsNoSpentGateOrClosetInFrontOfTheRunner) {
  const AppOptions options = Options("none", GetParam());
  SpentObjectWatch run(options, true, false);
  App app(options, run);
  ASSERT_EQ(app.Run(), 0) << "the autopilot did not reach the success panel";
  EXPECT_GT(run.checked, 1000);
  EXPECT_EQ(run.faults, std::vector<std::string>{});
}

// The seed moves the hazards: the line that won one seed, played again as recorded, loses on
// others, and a runner that never steers dies on every seed.
TEST_P(ShippedLevel, NoLineLearntOnOneSeedWinsEverySeedAndNotSteeringAlwaysDies) {
  const fs::path line = fs::temp_directory_path() / ("e2e_learnt_line_" + GetParam() + ".txt");
  const fs::path none = fs::temp_directory_path() / ("e2e_no_input_" + GetParam() + ".txt");
  std::ofstream(none) << "# input recording: one line per change, from that frame on\n";
  AppOptions record = Options("none", GetParam());
  record.recordInput = line.string();
  {
    RunnerDelegate run(record, true, false);
    App app(record, run);
    ASSERT_EQ(app.Run(), 0) << "the autopilot did not win seed 1";
  }
  auto wins = [&](const fs::path& input, uint64_t seed) {
    AppOptions replay = Options("none", GetParam());
    replay.replay = input.string();
    replay.seed = seed;
    RunnerDelegate run(replay, false, false);
    App app(replay, run);
    return app.Run() == 0;
  };
  EXPECT_TRUE(wins(line, 1)) << "a replay of the winning run must win again";
  // The same moves as a player who learnt them would make them on another seed: the input
  // without the recording's note of its level and seed (which would keep it to seed 1).
  const fs::path learnt = fs::temp_directory_path() / ("e2e_learnt_moves_" + GetParam() + ".txt");
  {
    std::ifstream in(line);
    std::ofstream out(learnt);
    for (std::string l; std::getline(in, l);)
      if (l.rfind("level ", 0) != 0 && l.rfind("seed ", 0) != 0) out << l << "\n";
  }
  int lost = 0;
  for (uint64_t seed = 2; seed <= 4; ++seed) lost += wins(learnt, seed) ? 0 : 1;
  fs::remove(learnt);
  EXPECT_GT(lost, 0) << "the line learnt on seed 1 won seeds 2 to 4";
  for (uint64_t seed = 1; seed <= 3; ++seed) EXPECT_FALSE(wins(none, seed)) << "seed " << seed;
  fs::remove(line);
  fs::remove(none);
}

// What kills is what shows: each hazard's collider covers its spikes' mesh across the track and
// along it, and lies within what is drawn of it (the striped plate under the spikes included);
// its colour stands out from the track by at least 3:1.
TEST_P(ShippedLevel, HazardsStandOutFromTheTrackAndTheirCollidersMatchTheirSpikes) {
  const AppOptions options = Options("none", GetParam());
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, options.level)) << loader.Errors()[0];
  world.Tick(1.0f / 30.0f);  // the colliders take their poses
  int hazards = 0;
  for (const auto& o : ObjectsOf(world)) {
    if (o->IsTemplate() || !o->GetComponent<Hazard>()) continue;
    SCOPED_TRACE(o->Path());
    ++hazards;
    const Bounds hit = o->GetComponent<Collider>()->WorldBounds();
    const Bounds spikes = o->GetComponent<MeshRenderer>()->WorldBounds();
    Bounds drawn = spikes;
    std::vector<MeshRenderer*> parts;
    o->GetComponentsInChildren(parts);
    for (const MeshRenderer* mr : parts) drawn.Encapsulate(mr->WorldBounds());
    for (int axis : {0, 2}) {
      EXPECT_NEAR(hit.Min()[axis], spikes.Min()[axis], 0.05f) << "axis " << axis;
      EXPECT_NEAR(hit.Max()[axis], spikes.Max()[axis], 0.05f) << "axis " << axis;
      EXPECT_GE(hit.Min()[axis], drawn.Min()[axis] - 1e-3f);
      EXPECT_LE(hit.Max()[axis], drawn.Max()[axis] + 1e-3f);
    }
  }
  EXPECT_GE(hazards, 5);
  const std::vector<TrackFairness::Pair> pairs = TrackFairness::HazardContrasts(world);
  ASSERT_FALSE(pairs.empty());
  for (const TrackFairness::Pair& p : pairs) EXPECT_GE(p.contrast, 3.0f) << p.hazard << " on " << p.track;
}

// GoogleTest allows only letters, digits and underscores in these names, so the file names can't
// serve. Whatever is not level.json is named Rush, and a third file would need its own name, as
// duplicates are refused.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("level.json", "rush.json"),
                         [](const auto& info) { return info.param == "level.json" ? std::string("Default") : std::string("Rush"); });

}  // namespace
