/*
 * Checks the game manager's part in a run: frame rate, choice of camera, the end of the game with
 * its panel, the state dump and the handing out of garment templates. Most tests load the run
 * fixture's level, which gives them the world and gm, and then tick it frame by frame. The
 * template test builds a smaller level of its own, because there the list and its order matter.
 */
#include <gtest/gtest.h>

#include "game/outfits/dress.h"
#include "game/dump/game_dump.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::kDt;
using run_fixture::Level;
using run_fixture::RunFixture;

TEST_F(RunFixture, CreationSetsTheInstanceAndAsksForThirtyFramesPerSecond) {
  // Set to another value first, so that the 30 found below must come from the load.
  engine.targetFrameRate = 60;
  Load(Level());
  EXPECT_EQ(GameManager::instance(*world), world->Find("/Level/GM")->GetComponent<GameManager>());
  EXPECT_EQ(engine.targetFrameRate, 30);
  EXPECT_EQ(gm->gameState, GameState::Playing);
}

TEST_F(RunFixture, ExactlyOneCameraIsActiveAfterEverySwitch) {
  Load(Level());
  SceneObject* normal = world->Find("/Level/NormalCam");
  SceneObject* interaction = world->Find("/Level/InteractionCam");
  // The repeated values show that asking for the camera already in use changes nothing, rather
  // than toggling it.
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
    // Each case starts from a fresh level, so the state and panel of the failure cannot leak into
    // the success.
    Load(Level());
    Ticks(2);
    gm->GameCompleted(c.success, c.delay);
    // Checked before any tick: play must stop counting as running at once, while the panel still
    // waits out its delay.
    EXPECT_EQ(gm->gameState, c.state);

    CanvasGroup* shown = c.success ? UIManager::instance(*world)->successGroup : UIManager::instance(*world)->failGroup;
    CanvasGroup* other = c.success ? UIManager::instance(*world)->failGroup : UIManager::instance(*world)->successGroup;
    // Frames are counted from 1, so 0 can mean "not seen yet". The limit of 200 frames, about 6.7
    // s, leaves room for the longer case of 3 s plus the fade.
    int activeAt = 0, fullAt = 0;
    for (int frame = 1; frame <= 200 && !fullAt; ++frame) {
      Tick();
      if (!activeAt && shown->Object().ActiveSelf()) activeAt = frame;
      if (activeAt && shown->alpha >= 0.9999f) fullAt = frame;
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
  // Fifteen ticks of a thirtieth of a second make 0.5 s.
  EXPECT_NEAR(game["time"].get<float>(), 0.5f, 1e-4f);
}

}  // namespace

namespace {

TEST(GetAvailDress, HandsTheTemplatesOutCyclicallyFromIndexOne) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  // Builds the level text of one template. The name is all that differs, so the names joined below
  // spell out the order of the hand-out.
  auto dress = [](const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Dress"}, {"type": "MeshRenderer"}]})";
  };
  ASSERT_TRUE(loader.LoadText(world, R"({"templates": [)" + dress("A") + ", " + dress("B") + ", " + dress("C") +
                                         R"(], "objects": [{"name": "GM", "components": [{"type": "GameManager",
      "clothCols": [[1, 1, 1]], "availDress": ["template:A", "template:B", "template:C"]}]}]})",
                              "level.json", "."))
      << testing::PrintToString(loader.Errors());
  GameManager* gm = GameManager::instance(world);
  std::string order;
  for (int i = 0; i < 5; ++i) order += gm->GetAvailDress()->Object().name;
  // The index moves on before it is used: the first call gives 1 (B), then 2 (C), then it wraps to
  // 0 (A).
  EXPECT_EQ(order, "BCABC");

  // The list shrinks after five calls, so the running index has to be wrapped to the new size;
  // with one template every call gives that one.
  gm->availDress.resize(1);
  EXPECT_EQ(gm->GetAvailDress(), gm->availDress[0]);
  EXPECT_EQ(gm->GetAvailDress(), gm->availDress[0]);
  gm->availDress.clear();
  EXPECT_EQ(gm->GetAvailDress(), nullptr) << "a level without templates gets none, not a crash";
}

}  // namespace
