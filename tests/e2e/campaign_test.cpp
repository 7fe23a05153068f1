// The campaign as the runner plays it: every level of its list is a sound level that the
// autopilot wins, and a won level opens the next one, which the panel's button then plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/campaign_play.h"
#include "game/game_types.h"
#include "game/checks/track_fairness.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"

namespace fs = std::filesystem;

namespace {
const std::string kList = std::string(SOURCE_DIR) + "/levels/default/campaign.json";

Campaign ShippedCampaign() {
  Campaign c;
  std::vector<std::string> problems;
  EXPECT_TRUE(c.Load(kList, problems)) << (problems.empty() ? "" : problems.front());
  return c;
}

std::vector<int> Numbers() {
  std::vector<int> n;
  for (int i = 1; i <= ShippedCampaign().Count(); ++i) n.push_back(i);
  return n;
}

AppOptions Options(const std::string& level) {
  RegisterGameTypes();
  AppOptions o;
  o.level = level;
  o.headless = true;
  o.backend = "none";
  o.maxSeconds = 240;
  return o;
}

class CampaignLevel : public ::testing::TestWithParam<int> {};

TEST_P(CampaignLevel, IsSoundFairAndWonByTheAutopilot) {
  const std::string file = ShippedCampaign().File(GetParam());
  {
    RegisterGameTypes();
    Engine engine;
    World world(engine);
    LevelLoader loader;
    ASSERT_TRUE(loader.Load(world, file)) << loader.Errors().front();
    EXPECT_EQ(TrackFairness::Check(world), std::vector<std::string>{});
  }
  // The hazards move with the seed: every one of the first eight must be winnable.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    AppOptions options = Options(file);
    options.seed = seed;
    RunnerDelegate run(options, true, false);
    App app(options, run);
    EXPECT_EQ(app.Run(), 0) << file << ", seed " << seed << ": the autopilot did not reach the success panel";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CampaignLevel, ::testing::ValuesIn(Numbers()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(CampaignRun, AWonLevelOpensTheNextWhichThePanelsButtonPlays) {
  const fs::path progress = fs::temp_directory_path() / ("campaign_run_" + std::to_string(::getpid()) + ".json");
  fs::remove(progress);
  const Campaign campaign = ShippedCampaign();
  ASSERT_GE(campaign.Count(), 2);
  const AppOptions options = Options(campaign.File(1));
  // The autopilot taps the success panel's button: the run ends once the next level is up.
  RunnerDelegate run(options, true, true);
  auto play = std::make_unique<CampaignPlay>(campaign, std::make_unique<ProgressFile>(progress.string()));
  play->Start(nullptr);
  CampaignPlay* seen = play.get();
  run.PlayCampaign(std::move(play));
  App app(options, run);
  app.Run();
  EXPECT_EQ(run.Loads(), 2);
  EXPECT_EQ(seen->Current(), 2);
  // Kept for the next session: level 2 reached, level 1's score and stars.
  std::string warning;
  const Progress kept = ProgressFile(progress.string()).Load(&warning);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(kept.HighestLevel(), 2);
  ASSERT_EQ(kept.Levels().size(), 1u);
  EXPECT_GT(kept.Levels().begin()->second.bestScore, 0);
  EXPECT_GE(kept.Levels().begin()->second.stars, 1);
  fs::remove(progress);
}
}  // namespace
