// The campaign as the runner plays it: every level of its list is a sound level that the
// autopilot wins, and a won level opens the next one, which the panel's button then plays, in
// the main loop and in a real window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/campaign/campaign_play.h"
#include "game/progress/progress_file.h"
#include "game/game_types.h"
#include "game/checks/track_fairness.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"
#include "runner_process.h"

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

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A player's session in a window on a virtual display, the watched autopilot playing: level 1
// won, the success panel's button tapped, level 2 up with "Level 2" on its HUD, and the progress
// file holding what was won. The campaign is a short one of two quick levels (the runner reads
// levels/default/campaign.json in the folder it starts in), so the session lasts seconds.
TEST(CampaignWindow, NextAfterAWinPlaysLevelTwoWithItsNumberAndTheFileKeepsIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb): the window session is not tested";
  const fs::path dir = fs::temp_directory_path() / ("campaign_window_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  fs::copy(std::string(SOURCE_DIR) + "/tests/e2e/levels/short_campaign", dir / "levels/default");
  // Frames advance one fixed step on every backend: level 1's panel comes up at frame 107, the
  // watched autopilot taps its button two seconds later, and the session ends well into level 2
  // (a window plays on until Esc or the frame limit).
  const RunnerOutput out = RunRunner(dir.string(), {"--autopilot", "--progress", "progress.json", "--dump", "dump.json",
                                                    "--no-live-reload", "--mute", "--frames", "260"},
                                     "xvfb-run -a -s '-screen 0 540x960x24'");
  const std::string dump = Slurp(dir / "dump.json");
  std::string warning;
  const Progress kept = ProgressFile((dir / "progress.json").string()).Load(&warning);
  fs::remove_all(dir);

  EXPECT_EQ(out.text.find("no window"), std::string::npos) << out.text;
  const std::string order[] = {"one.json", "campaign level 1\n", "result panel: success", "two.json",
                               "campaign level 2\n", "result: timeout\n", "reloads: 1\n"};
  size_t at = 0;
  for (const std::string& line : order) {
    at = out.text.find(line, at);
    ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" after what came before:\n" << out.text;
  }
  EXPECT_NE(dump.find("\"Level 2\""), std::string::npos) << "the HUD of the second level shows its number";
  EXPECT_EQ(dump.find("\"Level 1\""), std::string::npos);
  EXPECT_EQ(warning, "");
  EXPECT_EQ(kept.HighestLevel(), 2);
  ASSERT_TRUE(kept.Find("short_one"));
  EXPECT_GE(kept.Find("short_one")->stars, 1);
  EXPECT_FALSE(kept.Find("short_two")) << "level 2 is not won yet";
}
}  // namespace
