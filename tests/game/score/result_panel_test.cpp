/*
 * Loads a small level whose success and failure panels carry labels, stars and a progress fill,
 * then checks what they show once a run has ended. The failure test lets the runner really hit a
 * spike, while the success test reports filled closets itself and starts the completion screen by
 * hand. Scores travel from RunReport to the level's ScoreKeeper and from there to the panel. The
 * best score carries over from one load to the next under the same level id, so the order of the
 * success runs matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/flow/ui_manager.h"
#include "game/score/result_panel.h"
#include "game/flow/run_report.h"
#include "game/score/score_keeper.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::RunFixture;

// The run fixture's level with panels that say something: a score, three stars and the best on
// the success panel; the cause and the way on the failure panel. A spike 30 ahead.
std::string PanelLevel(const std::string& id) {
  std::string level = run_fixture::Level("", R"(, {"name": "Score", "components": [{"type": "ScoreKeeper",
      "levelId": ")" + id + R"(", "starScores": [300, 500], "progress": "/Level/Hud/Bar"}]},
    {"name": "Finish", "position": [0, 0, 101], "components": [{"type": "EndArea", "playerOffset": 1,
      "fillCam": "/Level/NormalCam", "endCam": "/Level/NormalCam"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "ProgressBar", "fill": "./Fill"}], "children": [
        {"name": "Fill", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}]}]},
    {"name": "Spike", "position": [0, 0, 30], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "Hazard", "cause": "Hit by spikes"}]})");
  // The fixture's bare panels get their labels.
  const std::string success = R"({"name": "Success", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0}]})";
  const std::string fail = R"({"name": "Fail", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0}]})";
  // Each label starts as "?", so text the panel never wrote can't pass for the expected text. Best
  // starts inactive, which lets the success test see the panel turn it on.
  auto label = [](const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (std::string(name) == "Best" ? "false" : "true") +
           R"(, "components": [{"type": "Text", "text": "?"}]})";
  };
  auto star = [](int i) {
    return R"({"name": "Star)" + std::to_string(i) + R"(", "components": [{"type": "Image"}]})";
  };
  // The search text has to match the fixture's panel JSON character for character. On a miss, find
  // returns npos and replace throws std::out_of_range, so a change to the fixture's panels must be
  // repeated in these strings.
  level.replace(level.find(success), success.size(),
                R"({"name": "Success", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0},
      {"type": "ResultPanel", "scoreLabel": "./Score", "bestLabel": "./Best",
       "stars": ["./Star1", "./Star2", "./Star3"]}], "children": [)" +
                    label("Score") + ", " + label("Best") + ", " + star(1) + ", " + star(2) + ", " + star(3) + "]}");
  level.replace(level.find(fail), fail.size(),
                R"({"name": "Fail", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0},
      {"type": "ResultPanel", "success": false, "causeLabel": "./Cause", "progressFill": "./Way",
       "progressLabel": "./WayLabel"}], "children": [)" +
                    label("Cause") + R"(, {"name": "Way", "components": [{"type": "Image", "fillMethod": "Horizontal"}]}, )" +
                    label("WayLabel") + "]}");
  return level;
}

struct Panels : RunFixture {
  void Build(const std::string& id = "lvl") { Load(PanelLevel(id)); }
  // The path must name an object with a Text, since neither lookup is checked. The reference
  // points into the loaded world, so don't keep it across a Build.
  const std::string& Label(const char* path) const { return world->Find(path)->GetComponent<Text>()->text; }
  // i counts from 1, like the star names. Full alpha alone is not enough: a plain white star has a
  // green of 1 and counts as unlit.
  bool Lit(int i) const {
    const Image* img = world->Find("/Level/UI/Success/Star" + std::to_string(i))->GetComponent<Image>();
    return img->color.a == 1 && img->color.g < 0.9f;
  }
  // The closets are reported before the panel opens, so that the score it counts up to is already
  // complete.
  void Succeed(int closets) {
    for (int i = 0; i < closets; ++i) RunReport::Count(*world, ScoreEvent::ClosetFilled);
    gm->gameState = GameState::Completed;
    UIManager::instance(*world)->StartTask(UIManager::instance(*world)->ShowCompleted(true, 0));
  }
};

TEST_F(Panels, TheFailurePanelSaysWhatEndedTheRunAndHowFarItGot) {
  Build();
  Ticks(7 * 30);  // the spike at 30 of a way of 100 after 3 s, then the panel 3 s later
  EXPECT_EQ(gm->gameState, GameState::Failed) << runner->Node().Position().z;
  ASSERT_TRUE(world->Find("/Level/UI/Fail")->ActiveSelf());
  EXPECT_EQ(Label("/Level/UI/Fail/Cause"), "Hit by spikes");
  // The spike's box is 1 deep and centred on 30, so its near face is at 29.5. The runner touches
  // it short of 30, hence 29% and not 30%.
  EXPECT_EQ(Label("/Level/UI/Fail/WayLabel"), "29% of the way");
  EXPECT_NEAR(world->Find("/Level/UI/Fail/Way")->GetComponent<Image>()->fillAmount, 0.29f, 0.01f);
}

TEST_F(Panels, TheSuccessPanelCountsTheScoreUpLightsItsStarsAndShowsTheBest) {
  struct Run {
    int closets;
    int stars;
    const char* best;
  };
  // The runs build on each other through the shared id "lvl". With marks at 300 and 500, 400
  // points earn two stars, 200 earn one and leave 400 standing, and 600 earn three and replace it.
  const Run runs[] = {
      {4, 2, "NEW BEST!"},  // 400: past the first mark only
      {2, 1, "BEST 400"},   // a worse run: the best stands
      {6, 3, "NEW BEST!"},
  };
  for (const Run& r : runs) {
    Build();
    Succeed(r.closets);
    // Two frames are enough to open the panel but too few to finish the count, which the checks on
    // early and on Best rely on.
    Ticks(2);
    ASSERT_TRUE(world->Find("/Level/UI/Success")->ActiveSelf());
    const ResultPanel* panel = world->Find("/Level/UI/Success")->GetComponent<ResultPanel>();
    const int early = panel->ShownPoints();
    EXPECT_LT(early, r.closets * 100) << "the score counts up";
    EXPECT_FALSE(world->Find("/Level/UI/Success/Best")->ActiveSelf()) << "the best waits for the count";
    Ticks(60);
    EXPECT_EQ(Label("/Level/UI/Success/Score"), "SCORE " + std::to_string(r.closets * 100));
    // Compares both ways, so a star lit beyond the earned number fails as well as one left dark.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Lit(i), i <= r.stars) << r.closets << " closets, star " << i;
    EXPECT_TRUE(world->Find("/Level/UI/Success/Best")->ActiveSelf());
    EXPECT_EQ(Label("/Level/UI/Success/Best"), r.best);
  }
}

}  // namespace
