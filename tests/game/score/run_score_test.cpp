/*
 * Checks scoring at three levels: the plain arithmetic of RunScore, a ScoreKeeper fed through
 * RunReport in a running level, and the loader's refusal of bad ScoreKeeper fields. The keeper
 * tests load a level, report events to its world and read the tally, stars, cause and best back
 * from the keeper. Bests are kept by level id and survive a reload, so the runs of the best-score
 * test depend on their order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/player/hazard.h"
#include "game/score/run_score.h"
#include "game/flow/run_report.h"
#include "game/score/score_keeper.h"
#include "platform/level/level_loader.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::Level;
using run_fixture::RunFixture;

TEST(RunScore, PointsWeighEachCountAndStarsFollowTheLevelsMarks) {
  struct Case {
    RunTally tally;
    int points;
  };
  // The four numbers are closets, gates, outfits and garments, worth 100, 50, 10 and 150 points
  // each.
  const Case cases[] = {
      {{0, 0, 0, 0}, 0},
      {{1, 0, 0, 0}, 100},
      {{0, 1, 0, 0}, 50},
      {{0, 0, 1, 0}, 10},
      {{0, 0, 0, 1}, 150},
      {{16, 6, 117, 3}, 1600 + 300 + 1170 + 450},  // an autopilot run of the default level
      {{-5, 2, 0, 0}, 100},                        // a negative count adds nothing
      {{INT_MAX, INT_MAX, 0, 0}, INT_MAX},         // the sum stops at the largest int
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunScore::Points(c.tally), c.points)
        << c.tally.closetsFilled << " " << c.tally.gatesPassed << " " << c.tally.outfitsHung << " "
        << c.tally.garmentsIroned;
  }

  struct Stars {
    int points;
    bool success;
    int stars;
  };
  // A mark is reached at its exact value: 2399 gives one star and 2400 two, 3399 two and 3400
  // three. A failed run gets none, even with 99999 points.
  const Stars stars[] = {
      {0, true, 1},       {2399, true, 1}, {2400, true, 2}, {3399, true, 2},
      {3400, true, 3},    {99999, true, 3}, {99999, false, 0}, {0, false, 0},
  };
  for (const Stars& s : stars)
    EXPECT_EQ(RunScore::Stars(s.points, s.success, 2400, 3400), s.stars) << s.points << " " << s.success;
  // Marks at 0: every finished run earns all three.
  EXPECT_EQ(RunScore::Stars(0, true, 0, 0), 3);
}

// A keeper for a level named id, and a spike 3 ahead of the runner on the runner's layer.
std::string Keeper(const std::string& id, const std::string& marks = "[300, 500]") {
  // The text begins with a comma because it is spliced in after the fixture's own objects. marks
  // is pasted in as raw JSON, so it must be a complete array.
  return R"(, {"name": "Score", "components": [{"type": "ScoreKeeper", "levelId": ")" + id +
         R"(", "starScores": )" + marks + R"(}]},
    {"name": "Spike", "position": [0, 0, 3], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
      {"type": "Hazard", "cause": "Hit by spikes"}]})";
}

struct Keeping : RunFixture {
  // Fetch the keeper anew from each Build, as it belongs to the world just loaded.
  ScoreKeeper* Build(const std::string& id) {
    Load(Level("", Keeper(id)));
    return ScoreKeeper::instance(*world);
  }
};

TEST_F(Keeping, CountsEachGarmentIronedOnceAndNamesWhatEndedTheRun) {
  ScoreKeeper* k = Build("default");
  ASSERT_TRUE(k);
  // Just the addresses matter: they tell the garments apart, although both ints hold 0. Three
  // reports of two addresses therefore count as 2.
  const int garment = 0, other = 0;
  RunReport::Count(*world, ScoreEvent::ClosetFilled);
  RunReport::Count(*world, ScoreEvent::GatePassed);
  RunReport::Count(*world, ScoreEvent::OutfitHung);
  RunReport::Count(*world, ScoreEvent::GarmentIroned, &garment);
  RunReport::Count(*world, ScoreEvent::GarmentIroned, &garment);
  RunReport::Count(*world, ScoreEvent::GarmentIroned, &other);
  EXPECT_EQ(k->Tally().garmentsIroned, 2);
  EXPECT_EQ(k->Points(), 100 + 50 + 10 + 300);
  EXPECT_EQ(k->Stars(false), 0);
  // The 460 points lie between the marks of 300 and 500, so a success would earn two stars.
  EXPECT_EQ(k->Stars(true), 2);
  EXPECT_TRUE(k->Cause().empty());
  // Twenty frames at 30 a second take the runner about 6.7 ahead, well past the spike at 3.
  Ticks(20);  // the runner covers 10 a second and meets the spike
  EXPECT_EQ(gm->gameState, GameState::Failed);
  EXPECT_EQ(k->Cause(), "Hit by spikes");
  RunReport::EndedBy(*world, "something later");
  EXPECT_EQ(k->Cause(), "Hit by spikes") << "the first cause stands";
  EXPECT_FALSE(k->RecordBest(false)) << "a failed run keeps no best";
  // The run had 460 points, so 0 shows that failure kept them out. It also relies on no best being
  // stored for "default" when the test starts.
  EXPECT_EQ(k->BestPoints(), 0);
}

TEST_F(Keeping, TheBestScoreOfALevelOutlivesAReloadAndOnlyABetterRunReplacesIt) {
  struct Run {
    const char* level;
    int closets;
    bool newBest;
    int best;
    int bestStars;
  };
  // The order matters: 200 points in the second run must leave both the 400 points and their two
  // stars alone, and the 100 for "rush" must not disturb "default" before 600 replaces its best.
  const Run runs[] = {
      {"default", 4, true, 400, 2},
      {"default", 2, false, 400, 2},  // a worse run keeps the best
      {"rush", 1, true, 100, 1},      // each level has its own
      {"default", 6, true, 600, 3},
  };
  for (const Run& r : runs) {
    ScoreKeeper* k = Build(r.level);
    for (int i = 0; i < r.closets; ++i) RunReport::Count(*world, ScoreEvent::ClosetFilled);
    EXPECT_EQ(k->RecordBest(true), r.newBest) << r.level << " " << r.closets;
    // By now the stored best is this run's own score, so comparing again would find no
    // improvement. The answer must still be that of the first call.
    EXPECT_EQ(k->RecordBest(true), r.newBest) << "a second call answers as the first";
    EXPECT_EQ(k->BestPoints(), r.best) << r.level << " " << r.closets;
    EXPECT_EQ(k->BestStars(), r.bestStars) << r.level << " " << r.closets;
  }
}

TEST(ScoreKeeperCheck, RefusesMarksThatAreNotTwoAscendingNumbersAndAnUnnamedLevel) {
  RegisterGameTypes();
  struct Case {
    const char* fields;
    const char* message;
  };
  // Each message is a fragment of the path to the refused field. For [500, 100] it is index 1, the
  // mark that fails to rise above the one before it.
  const Case cases[] = {
      {R"("levelId": "a", "starScores": [100])", "starScores"},
      {R"("levelId": "a", "starScores": [500, 100])", "starScores/1"},
      {R"("levelId": "", "starScores": [100, 200])", "levelId"},
  };
  for (const Case& c : cases) {
    // A new loader and world for each case keep one case's errors out of the next.
    Engine engine;
    World world(engine);
    LevelLoader loader;
    const std::string text =
        std::string(R"({"objects": [{"name": "S", "components": [{"type": "ScoreKeeper", )") + c.fields + "}]}]}";
    EXPECT_FALSE(loader.LoadText(world, text, "level.json", ".")) << c.fields;
    EXPECT_NE(testing::PrintToString(loader.Errors()).find(c.message), std::string::npos)
        << testing::PrintToString(loader.Errors());
  }
}

}  // namespace
