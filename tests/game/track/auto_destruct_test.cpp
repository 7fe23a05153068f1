#include "game/track/auto_destruct.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/track/game_fixture.h"

namespace {

struct AutoDestructTest : ::testing::Test {
  GameFixture f;
  std::vector<SceneNode*> pool;

  AutoDestruct* Piece(float z, float destructionDis) {
    SceneObject* o = f.world.CreateObject("Piece");
    o->Node().SetPosition(Vec3(0, 0, z));
    auto* a = f.world.AddComponent<AutoDestruct>(*o);
    a->destructionDis = destructionDis;
    a->poolList = &pool;
    f.world.Activate(*o);
    return a;
  }
};

TEST_F(AutoDestructTest, ReturnsOnlyWhenStrictlyFurtherBehindThanDestructionDis) {
  struct Case {
    float runnerZ;
    float destructionDis;
    GameState state;
    bool returned;
  };
  const Case cases[] = {
      {15.0f, 5, GameState::Playing, false},     // exactly destructionDis behind
      {15.01f, 5, GameState::Playing, true},     // a hair further
      {30.0f, 0, GameState::Playing, false},     // an authored 0 means 20
      {30.01f, 0, GameState::Playing, true},
      {100.0f, 5, GameState::Completed, false},  // not while the run is not being played
      {100.0f, 5, GameState::Failed, false},
      {100.0f, 5, GameState::FillRack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "runner z " << c.runnerZ << " dis " << c.destructionDis);
    pool.clear();
    f.gm->gameState = c.state;
    f.PutRunner(Vec3(0, 0, c.runnerZ));
    AutoDestruct* a = Piece(10, c.destructionDis);
    f.Tick();
    EXPECT_EQ(!a->Object().ActiveSelf(), c.returned);
    EXPECT_EQ(pool.size(), c.returned ? 1u : 0u);
    f.world.Destroy(a->Object());
  }
}

// Handed back together after the frame: every piece left behind goes, each once, and a piece
// taken from the pool and put back in play is watched again.
TEST_F(AutoDestructTest, EveryPieceLeftBehindInOneFrameGoesBackAndComesBackWatched) {
  f.gm->gameState = GameState::Playing;
  f.PutRunner(Vec3(0, 0, 50));
  std::vector<AutoDestruct*> pieces;
  for (float z : {0.0f, 10.0f, 20.0f, 40.0f}) pieces.push_back(Piece(z, 15));
  f.Tick();
  ASSERT_EQ(pool.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pieces[static_cast<size_t>(i)]->Object().ActiveSelf()) << i;
  EXPECT_TRUE(pieces[3]->Object().ActiveSelf());
  // The spawner's way back into play: taken from the pool, placed ahead, activated.
  SceneNode* again = pool.front();
  pool.erase(pool.begin());
  again->SetPosition(Vec3(0, 0, 60));
  again->Object().SetActive(true);
  f.Tick();
  EXPECT_EQ(pool.size(), 2u);
  f.PutRunner(Vec3(0, 0, 80));
  f.Tick();
  EXPECT_EQ(pool.size(), 4u) << "the piece back in play and the last one";
}

TEST_F(AutoDestructTest, DeactivateTwiceEntersThePoolOnce) {
  AutoDestruct* a = Piece(0, 5);
  a->Deactivate();
  a->Deactivate();
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_FALSE(a->Object().IsDestroyed());
}

TEST_F(AutoDestructTest, WithoutAPoolTheObjectIsDestroyed) {
  AutoDestruct* a = Piece(0, 5);
  a->poolList = nullptr;
  a->Deactivate();
  EXPECT_TRUE(a->Object().IsDestroyed());
}

// A spent object (its set-up runs once) left behind is destroyed, never handed out again.
TEST_F(AutoDestructTest, WithReuseOffAPieceLeftBehindIsDestroyedNotPooled) {
  f.gm->gameState = GameState::Playing;
  f.PutRunner(Vec3(0, 0, 50));
  AutoDestruct* spent = Piece(0, 15);
  spent->reuse = false;
  AutoDestruct* pooled = Piece(0, 15);
  f.Tick();
  EXPECT_TRUE(spent->Object().IsDestroyed());
  EXPECT_FALSE(pooled->Object().IsDestroyed());
  EXPECT_EQ(pool, std::vector<SceneNode*>{&pooled->Node()});
}

}  // namespace
