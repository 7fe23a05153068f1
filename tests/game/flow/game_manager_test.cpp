#include <gtest/gtest.h>

#include "game/flow/game_dump.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::kDt;
using run_fixture::Level;
using run_fixture::RunFixture;

TEST_F(RunFixture, CreationSetsTheInstanceAndAsksForThirtyFramesPerSecond) {
  engine.targetFrameRate = 60;
  Load(Level());
  EXPECT_EQ(GameManager::instance, world->Find("/Level/GM")->GetComponent<GameManager>());
  EXPECT_EQ(engine.targetFrameRate, 30);
  EXPECT_EQ(gm->gameState, GameState::Playing);
}

TEST_F(RunFixture, ExactlyOneCameraIsActiveAfterEverySwitch) {
  Load(Level());
  SceneObject* normal = world->Find("/Level/NormalCam");
  SceneObject* interaction = world->Find("/Level/InteractionCam");
  for (bool on : {true, true, false, false, true}) {
    gm->SetInteractionCam(on);
    EXPECT_EQ(interaction->ActiveSelf(), on);
    EXPECT_EQ(normal->ActiveSelf(), !on);
  }
}

TEST_F(RunFixture, GameCompletedSetsTheStateAtOnceAndFadesItsPanelInAfterTheDelay) {
  struct Case {
    bool success;
    float delay;
    GameState state;
  };
  for (Case c : {Case{false, 3, GameState::Failed}, Case{true, 2, GameState::Completed}}) {
    SCOPED_TRACE(c.success ? "success" : "failure");
    Load(Level());
    Ticks(2);
    gm->GameCompleted(c.success, c.delay);
    EXPECT_EQ(gm->gameState, c.state);

    CanvasGroup* shown = c.success ? UIManager::instance->successGroup : UIManager::instance->failGroup;
    CanvasGroup* other = c.success ? UIManager::instance->failGroup : UIManager::instance->successGroup;
    int activeAt = 0, fullAt = 0;
    for (int frame = 1; frame <= 200 && !fullAt; ++frame) {
      Tick();
      if (!activeAt && shown->Object().ActiveSelf()) activeAt = frame;
      if (activeAt && shown->alpha == 1) fullAt = frame;
    }
    // The fade runs at speed 2 along popCurve (a straight line here): about half a second.
    EXPECT_NEAR(activeAt * kDt, c.delay, 2 * kDt);
    EXPECT_NEAR((fullAt - activeAt) * kDt, 0.5f, 2 * kDt);
    EXPECT_TRUE(shown->Object().ActiveSelf()) << "the panel stays";
    EXPECT_FALSE(other->Object().ActiveSelf());
  }
}

TEST_F(RunFixture, TheDumpNamesTheStateAndTheTimeSinceLoad) {
  Load(Level());
  Ticks(15);
  gm->gameState = GameState::FillRack;
  const nlohmann::json game = DumpGame(*world);
  EXPECT_EQ(game["state"], "FillRack");
  EXPECT_NEAR(game["time"].get<float>(), 0.5f, 1e-4f);
}

}  // namespace
